/*
 * Opens the SQLite file, loads its values and writes batches of changes, one transaction per
 * batch. open() checks the header, connects for writing, and turns to a read-only connection when
 * that fails on a file not known to be damaged. save() begins, steps the one prepared upsert per
 * change, then commits. Its failure paths take SQLite's message first and roll back second, which
 * leaves the connection ready for the next batch.
 */
#include "platform/store/kv_file.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/store/connection.h"
#include "platform/store/schema.h"

namespace td::kv {
namespace {

// Parameters a kind does not use stay unbound, which SQLite stores as NULL: an int fills ival, a
// string tval, a float ival and rval. This relies on save() clearing the bindings after each row,
// or a value from the previous row would leak into this one.
int bind(sqlite3_stmt* upsert, const std::string& key, const Value& value) {
  // SQLITE_STATIC: the step runs before either string can change, and the bindings are cleared
  // right after it.
  int rc = sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert, 2, static_cast<int>(value.index()));
  if (rc != SQLITE_OK) return rc;
  if (const auto* i = std::get_if<std::int32_t>(&value)) return sqlite3_bind_int(upsert, 3, *i);
  if (const auto* f = std::get_if<float>(&value)) {
    // The pattern is unsigned, so it needs the 64-bit bind: -0.0f is 0x80000000, or 2147483648,
    // one more than an int32 can hold.
    rc = sqlite3_bind_int64(upsert, 3, std::bit_cast<std::uint32_t>(*f));
    return rc == SQLITE_OK ? sqlite3_bind_double(upsert, 4, *f) : rc;
  }
  const auto& s = std::get<std::string>(value);
  return sqlite3_bind_text64(upsert, 5, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

KvFile::KvFile(Db db, Statement upsert) : db_(std::move(db)), upsert_(std::move(upsert)) {}

std::variant<KvFile::Loaded, OpenFailure> KvFile::open(const std::filesystem::path& path,
                                                       std::chrono::milliseconds wait) {
  if (auto failure = check_header(path)) return *failure;

  Loaded loaded;
  auto db = connect(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, wait, loaded.values);
  if (auto* failure = std::get_if<OpenFailure>(&db)) {
    std::error_code ec;
    // Read-only is worth trying only on an existing file that is not damaged; otherwise the caller
    // gets the first failure.
    if (failure->damaged || !std::filesystem::is_regular_file(path, ec)) return *failure;
    // The second read must start from an empty map, whatever the first attempt left in it.
    loaded.values.clear();
    auto reader = connect_read_only(path, wait, loaded.values);
    if (std::holds_alternative<OpenFailure>(reader)) return *failure;
    loaded.read_only = failure->reason;
    return loaded;
  }

  Statement upsert;
  Db& writer = std::get<Db>(db);
  const int rc = prepare(writer.get(), kUpsertSql, upsert, SQLITE_PREPARE_PERSISTENT);
  if (rc != SQLITE_OK) return sqlite_failure(writer.get(), rc, "preparing the save");
  // Opening was allowed to wait for a lock; from here on a save fails at once unless set_wait()
  // says otherwise.
  sqlite3_busy_timeout(writer.get(), 0);
  loaded.file.reset(new KvFile(std::move(writer), std::move(upsert)));
  return loaded;
}

void KvFile::set_wait(std::chrono::milliseconds wait) {
  sqlite3_busy_timeout(db_.get(), busy_ms(wait));
}

SaveFailure KvFile::describe(int rc, std::string_view doing) const {
  // sqlite3_errmsg tells of the latest call on the connection, so this must run before the
  // rollback.
  return {rc, std::string(doing) + ": " + sqlite3_errmsg(db_.get())};
}

void KvFile::roll_back() {
  // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is then on
  // again and a second ROLLBACK would itself fail.
  if (sqlite3_get_autocommit(db_.get()) == 0) {
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

std::optional<SaveFailure> KvFile::save(const std::vector<const Change*>& changes) {
  if (changes.empty()) return std::nullopt;
  // IMMEDIATE takes the write lock first, so a lock held elsewhere fails here, before any work.
  int rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    SaveFailure out = describe(rc, "starting the save");
    roll_back();
    return out;
  }
  sqlite3_stmt* upsert = upsert_.get();
  for (const Change* change : changes) {
    rc = bind(upsert, change->first, change->second);
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert);
    // Read the message before reset, which may replace it.
    std::optional<SaveFailure> out;
    if (rc != SQLITE_DONE) out = describe(rc, "writing '" + change->first + "'");
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    if (out) {
      roll_back();
      return out;
    }
  }
  rc = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    SaveFailure out = describe(rc, "committing");
    // A COMMIT refused as busy leaves the transaction open, and the next BEGIN would then fail.
    roll_back();
    return out;
  }
  return std::nullopt;
}

}  // namespace td::kv
