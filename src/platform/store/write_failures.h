#pragma once
// Reports failed saves once per kind of failure: a full disk would otherwise log on every write,
// which can be every frame.
#include <bitset>
#include <filesystem>
#include <string_view>

namespace td::kv {

class WriteFailures {
 public:
  // Logs an error the first time this primary SQLite code is seen; returns whether it logged.
  bool report(const std::filesystem::path& file, std::string_view key, int rc,
              std::string_view detail);

 private:
  std::bitset<256> logged_;  // indexed by primary result code, which fits in the low byte
};

}  // namespace td::kv
