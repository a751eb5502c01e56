/*
 * Fetches the text of a source into body, choosing HTTP or a file by the prefix of the source.
 * Both ways build the text aside and hand it over as the last step, so body keeps its old content
 * when a fetch returns false. The size limit is applied to a file before it is read and to an HTTP
 * answer while it arrives.
 */
#include "platform/remote/remote_fetch.h"

#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace td::remote {

namespace {

bool starts_with(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

bool fetch_file(const std::string& path, const FetchLimits& limits, std::string& body,
                std::string& error) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read '" + path + "': " + ec.message();
    return false;
  }
  if (size > limits.max_bytes) {
    error = "'" + path + "' is " + std::to_string(size) + " bytes, larger than the limit of " +
            std::to_string(limits.max_bytes);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  // A file that did not open has its fail bit set here. An empty file marks buf, not in, so it
  // passes with an empty body.
  if (!in && !in.eof()) {
    error = "cannot read '" + path + "'";
    return false;
  }
  body = buf.str();
  return true;
}

bool fetch_http(const std::string& url, const FetchLimits& limits, std::string& body,
                std::string& error) {
  // scheme://host[:port] and the path after it.
  auto host_end = url.find('/', url.find("://") + 3);
  // With host:80/a/b after the scheme, origin ends in host:80 and path is /a/b; with no slash
  // after the host, path is /.
  std::string origin = url.substr(0, host_end);
  std::string path = host_end == std::string::npos ? "/" : url.substr(host_end);
  httplib::Client client(origin);
  if (!client.is_valid()) {
    error = "'" + url + "' is not an address this build can fetch";
    return false;
  }
  double t = std::clamp(limits.timeout, 0.05, 60.0);
  // httplib takes whole seconds and microseconds: 2.5 becomes 2 and 500000.
  auto sec = static_cast<time_t>(t);
  auto usec = static_cast<time_t>((t - static_cast<double>(sec)) * 1e6);
  client.set_connection_timeout(sec, usec);
  client.set_read_timeout(sec, usec);
  client.set_write_timeout(sec, usec);
  // A redirect therefore ends as an error in the status test below.
  client.set_follow_location(false);
  bool too_big = false;
  std::string received;
  auto res = client.Get(path, [&](const char* data, size_t len) {
    if (received.size() + len > limits.max_bytes) {
      too_big = true;
      return false;
    }
    received.append(data, len);
    return true;
  });
  // Returning false from the receiver cancels the request and leaves res in error, so this test
  // has to come first to report the real cause.
  if (too_big) {
    error =
        "'" + url + "' sent more than the limit of " + std::to_string(limits.max_bytes) + " bytes";
    return false;
  }
  if (!res) {
    error = "'" + url + "': " + httplib::to_string(res.error());
    return false;
  }
  if (res->status != 200) {
    error = "'" + url + "' answered HTTP " + std::to_string(res->status);
    return false;
  }
  body = std::move(received);
  return true;
}

}  // namespace

bool fetch_source(const std::string& source, const FetchLimits& limits, std::string& body,
                  std::string& error) {
  if (starts_with(source, "http://") || starts_with(source, "https://"))
    return fetch_http(source, limits, body, error);
  if (starts_with(source, "file://")) return fetch_file(source.substr(7), limits, body, error);
  if (source.find("://") != std::string::npos) {
    error = "'" + source + "': only http, https and file sources are fetched";
    return false;
  }
  return fetch_file(source, limits, body, error);
}

}  // namespace td::remote
