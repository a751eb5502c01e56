#pragma once
// Saved progress: a small key-value store kept in an SQLite file.
//
// Reads come from memory, loaded once at open; each write that changes a value is committed to
// the file before it returns. Main thread only: there is no locking.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/store/value.h"

namespace td {

namespace kv {
class KvFile;
}

class Store {
 public:
  // Opens or creates the file (and its folders). A damaged file is renamed to
  // "<path>.damaged-<YYYYmmdd-HHMMSS>[-N]" with one warning, and a fresh store replaces it. When
  // not even a fresh file can be made, logs one error and keeps progress in memory only.
  static std::unique_ptr<Store> open(const std::filesystem::path& path);
  static std::unique_ptr<Store> in_memory();

  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // A key holds one value of one kind; reading it as another kind, or reading a key never
  // written, gives `absent`.
  std::int32_t get_int(std::string_view key, std::int32_t absent = 0) const;
  float get_float(std::string_view key, float absent) const;
  std::string get_string(std::string_view key, std::string_view absent = {}) const;

  // Writing another kind replaces the value. Rewriting the same kind and value (bit-exact for
  // floats) touches nothing.
  void set_int(std::string_view key, std::int32_t value);
  void set_float(std::string_view key, float value);
  void set_string(std::string_view key, std::string_view value);

  // Called after each write that changed the stored kind or value, with the value as a JSON
  // number or string. The observer may write to the store and may replace itself.
  using ChangeObserver = std::function<void(const std::string& key, const nlohmann::json& value)>;
  void set_observer(ChangeObserver observer);

  // The file written to; empty when progress lives in memory only.
  const std::filesystem::path& path() const;

 private:
  Store(std::filesystem::path path, std::unique_ptr<kv::KvFile> file, kv::ValueMap values);
  void write(std::string_view key, kv::Value value);

  std::filesystem::path path_;
  std::unique_ptr<kv::KvFile> file_;  // null for a memory-only store
  kv::ValueMap values_;
  ChangeObserver observer_;
};

}  // namespace td
