#pragma once
// Reads a remote configuration document from an http(s) address or a file, within limits.
#include <string>

namespace td::remote {

struct FetchLimits {
  double timeout = 5;    // seconds for connecting and for each read, 0.05..60
  size_t max_bytes = 0;  // a longer body fails the fetch
};

// True with the body; false with `error` naming the source and what went wrong.
bool fetch_source(const std::string& source, const FetchLimits& limits, std::string& body,
                  std::string& error);

}  // namespace td::remote
