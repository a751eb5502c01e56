#include "platform/store/kv_file.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>

#include "platform/store/schema.h"

namespace td::kv {
namespace {

// Long enough to ride out another connection's commit, short enough not to stall a frame badly.
constexpr int kBusyTimeoutMs = 100;

// SQLite reads a one-byte file as an empty database and would overwrite it, so anything that has
// bytes but not the SQLite header is caught here.
std::optional<OpenFailure> check_header(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;  // missing, or unreadable: SQLite gives the better message
  constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the terminating NUL
  char head[sizeof kMagic] = {};
  in.read(head, sizeof head);
  const std::streamsize got = in.gcount();
  if (got == 0) return std::nullopt;
  if (got != sizeof head || std::memcmp(head, kMagic, sizeof head) != 0) {
    return OpenFailure{true, "not a database file"};
  }
  return std::nullopt;
}

std::optional<Value> read_value(sqlite3_stmt* row) {
  const std::int64_t number = sqlite3_column_int64(row, 2);
  const bool has_number = sqlite3_column_type(row, 2) == SQLITE_INTEGER;
  switch (sqlite3_column_int(row, 1)) {
    case 0:
      if (!has_number || number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max()) {
        break;
      }
      return Value{static_cast<std::int32_t>(number)};
    case 1:
      if (!has_number || number < 0 || number > std::numeric_limits<std::uint32_t>::max()) break;
      return Value{std::bit_cast<float>(static_cast<std::uint32_t>(number))};
    case 2:
      if (sqlite3_column_type(row, 3) != SQLITE_TEXT) break;
      return Value{std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 3)),
                               sqlite3_column_bytes(row, 3))};
    default:
      break;
  }
  return std::nullopt;
}

// A row this code could not have written means something else wrote the file: treat it as damaged
// rather than guess which entries to trust.
std::optional<OpenFailure> load(sqlite3* db, ValueMap& out) {
  Statement select;
  int rc = prepare(db, kSelectAllSql, select);
  if (rc != SQLITE_OK) return sqlite_failure(db, rc, "reading entries");
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                    sqlite3_column_bytes(row, 0));
    std::optional<Value> value = read_value(row);
    if (!value) return OpenFailure{true, "entry '" + key + "' holds no valid value"};
    out.emplace(std::move(key), std::move(*value));
  }
  if (rc != SQLITE_DONE) return sqlite_failure(db, rc, "reading entries");
  return std::nullopt;
}

int bind(sqlite3_stmt* upsert, const std::string& key, const Value& value) {
  // SQLITE_STATIC: the step runs before either string can change, and the bindings are cleared
  // right after it.
  int rc = sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert, 2, static_cast<int>(value.index()));
  if (rc != SQLITE_OK) return rc;
  if (const auto* i = std::get_if<std::int32_t>(&value)) return sqlite3_bind_int(upsert, 3, *i);
  if (const auto* f = std::get_if<float>(&value)) {
    rc = sqlite3_bind_int64(upsert, 3, std::bit_cast<std::uint32_t>(*f));
    return rc == SQLITE_OK ? sqlite3_bind_double(upsert, 4, *f) : rc;
  }
  const auto& s = std::get<std::string>(value);
  return sqlite3_bind_text64(upsert, 5, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

KvFile::KvFile(std::filesystem::path path, Db db, Statement upsert)
    : path_(std::move(path)), db_(std::move(db)), upsert_(std::move(upsert)) {}

std::variant<KvFile::Loaded, OpenFailure> KvFile::open(const std::filesystem::path& path) {
  if (auto failure = check_header(path)) return *failure;

  sqlite3* raw = nullptr;
  // NOMUTEX: the store lives on the main thread only, so SQLite's own locking would be waste.
  const int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return sqlite_failure(db.get(), rc, "opening");
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  if (auto failure = check_or_create_schema(db.get())) return *failure;

  // WAL with synchronous=NORMAL: a commit is in the WAL file (the OS page cache) when the write
  // returns, so killing the process loses nothing acknowledged; only an OS crash or power loss can
  // drop the last commits. That is fine for progress and saves an fsync per write.
  rc = sqlite3_exec(db.get(), "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr,
                    nullptr, nullptr);
  if (rc != SQLITE_OK) return sqlite_failure(db.get(), rc, "setting the journal mode");

  Loaded loaded;
  if (auto failure = load(db.get(), loaded.values)) return *failure;

  Statement upsert;
  rc = prepare(db.get(), kUpsertSql, upsert, SQLITE_PREPARE_PERSISTENT);
  if (rc != SQLITE_OK) return sqlite_failure(db.get(), rc, "preparing the save");

  loaded.file.reset(new KvFile(path, std::move(db), std::move(upsert)));
  return loaded;
}

void KvFile::save(const std::string& key, const Value& value) {
  sqlite3_stmt* upsert = upsert_.get();
  int rc = bind(upsert, key, value);
  if (rc == SQLITE_OK) rc = sqlite3_step(upsert);
  // Read the message before reset, which may replace it.
  if (rc != SQLITE_DONE) failures_.report(path_, key, rc, sqlite3_errmsg(db_.get()));
  sqlite3_reset(upsert);
  sqlite3_clear_bindings(upsert);
}

}  // namespace td::kv
