#pragma once
// Saved progress: a small key-value store kept in an SQLite file.
//
// Reads come from memory, loaded once at open; each write that changes a value is committed to
// the file before it returns. A write that cannot be committed (another process holds the lock,
// the disk is full) stays in memory, still read back, and is saved with the next write, by
// retry_due() after a short back-off, or when the store closes. Main thread only: no locking.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/store/save_retry.h"
#include "platform/store/value.h"

namespace td {

namespace kv {
class KvFile;
}

class Store {
 public:
  // Opens or creates the file (and its folders). A damaged file is renamed to
  // "<path>.damaged-<YYYYmmdd-HHMMSS>[-N]" with one warning, and a fresh store replaces it. When
  // not even a fresh file can be made, logs one error and keeps progress in memory only. A file
  // that can only be read (read-only media) is loaded and played on, with one warning; changes
  // are kept until it can be written. A lock held by another process is waited out for up to
  // kOpenWait.
  static std::unique_ptr<Store> open(const std::filesystem::path& path);
  static std::unique_ptr<Store> in_memory();

  using Clock = kv::SaveRetry::Clock;
  static constexpr std::chrono::milliseconds kOpenWait{1000};
  // How long closing may wait for another process's lock to save what is still unsaved.
  static constexpr std::chrono::milliseconds kCloseWait{3000};

  // Saves what is unsaved (see flush).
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

  // The file of the progress; empty when progress lives in memory only.
  const std::filesystem::path& path() const;

  // Once a frame: tries the unsaved changes again when the back-off has run out.
  void retry_due(Clock::time_point now);
  // Tries to save every unsaved change, waiting up to `wait` for another process's lock; returns
  // whether nothing is left unsaved. A memory-only store has nothing to save.
  bool flush(std::chrono::milliseconds wait);
  // Changes not yet in the file.
  std::size_t unsaved() const { return unsaved_.size(); }

 private:
  Store(std::filesystem::path path, std::unique_ptr<kv::KvFile> file, kv::ValueMap values);
  void write(std::string_view key, kv::Value value);
  bool save_unsaved(Clock::time_point now, std::chrono::milliseconds wait);
  bool reopen(Clock::time_point now, std::chrono::milliseconds wait);
  void note_failure(Clock::time_point now, const std::string& detail);

  std::filesystem::path path_;
  // Null while the file cannot be written (then, with a path, changes wait in unsaved_).
  std::unique_ptr<kv::KvFile> file_;
  kv::ValueMap values_;
  std::set<std::string, std::less<>> unsaved_;  // keys whose value in values_ is not in the file
  kv::SaveRetry retry_;
  std::string last_failure_;
  ChangeObserver observer_;
};

}  // namespace td
