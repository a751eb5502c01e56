#pragma once
// The SQLite file behind a store: read whole once at open, then batches of changes committed
// together. Never waits for another process's lock during play; the caller retries later.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/sqlite_util.h"
#include "platform/store/value.h"

namespace td::kv {

// Why a batch did not reach the file; nothing of it did.
struct SaveFailure {
  int code = 0;  // SQLite's extended result code
  std::string detail;
};

class KvFile {
 public:
  struct Loaded;
  // Rides out another process's lock for up to `wait` (opening happens once, before play). A file
  // that can only be read still opens: see Loaded::read_only.
  static std::variant<Loaded, OpenFailure> open(const std::filesystem::path& path,
                                                std::chrono::milliseconds wait);

  using Change = ValueMap::value_type;
  // One transaction: all of `changes` reach the file, or none does. Fails at once when another
  // connection holds the write lock, unless set_wait() allows waiting.
  std::optional<SaveFailure> save(const std::vector<const Change*>& changes);

  // How long save() may wait for a lock (0 in play, a bounded wait at close).
  void set_wait(std::chrono::milliseconds wait);

  KvFile(const KvFile&) = delete;
  KvFile& operator=(const KvFile&) = delete;

 private:
  KvFile(Db db, Statement upsert);
  SaveFailure describe(int rc, std::string_view doing) const;
  void roll_back();

  Db db_;
  Statement upsert_;  // declared after db_ so it is finalized before the close
};

struct KvFile::Loaded {
  std::unique_ptr<KvFile> file;  // null when the file could only be read
  ValueMap values;
  std::string read_only;  // why no write can reach the file; empty when they can
};

}  // namespace td::kv
