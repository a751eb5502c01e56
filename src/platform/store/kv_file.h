#pragma once
// The SQLite file behind a store: read whole once at open, then one committed write per change.
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "platform/store/sqlite_util.h"
#include "platform/store/value.h"
#include "platform/store/write_failures.h"

namespace td::kv {

class KvFile {
 public:
  struct Loaded;
  static std::variant<Loaded, OpenFailure> open(const std::filesystem::path& path);

  // Commits at once. A failure is logged (once per kind) and otherwise ignored: the caller keeps
  // the value in memory so the run goes on.
  void save(const std::string& key, const Value& value);

  KvFile(const KvFile&) = delete;
  KvFile& operator=(const KvFile&) = delete;

 private:
  KvFile(std::filesystem::path path, Db db, Statement upsert);

  std::filesystem::path path_;
  Db db_;
  Statement upsert_;  // declared after db_ so it is finalized before the close
  WriteFailures failures_;
};

struct KvFile::Loaded {
  std::unique_ptr<KvFile> file;
  ValueMap values;
};

}  // namespace td::kv
