#include "platform/store/connection.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <thread>
#include <utility>

#include "platform/store/schema.h"

namespace td::kv {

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

namespace {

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

}  // namespace

int busy_ms(std::chrono::milliseconds wait) {
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, 60'000));
}

namespace {

// SQLite skips the busy handler where waiting could deadlock, as when another process is also
// switching a fresh file to WAL; such a step is tried again here until `wait` runs out.
int exec_within(sqlite3* db, const char* sql, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    const int primary = rc & 0xff;
    if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) ||
        std::chrono::steady_clock::now() >= deadline) {
      return rc;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds{2});
  }
}

}  // namespace

std::variant<Db, OpenFailure> connect(const std::string& name, int flags,
                                      std::chrono::milliseconds wait, ValueMap& values) {
  sqlite3* raw = nullptr;
  // NOMUTEX: a connection lives on one thread only, so SQLite's own locking would be waste.
  int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                           nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return sqlite_failure(db.get(), rc, "opening");
  sqlite3_busy_timeout(db.get(), busy_ms(wait));
  const bool writable = sqlite3_db_readonly(db.get(), "main") == 0;
  if (!writable && (flags & SQLITE_OPEN_READWRITE) != 0) {
    // SQLite quietly falls back to reading when the OS refuses writing.
    return OpenFailure{false, "the file can only be read"};
  }
  if (auto failure = check_or_create_schema(db.get(), writable)) return *failure;
  if (writable) {
    // WAL with synchronous=NORMAL: a commit is in the WAL file (the OS page cache) when the write
    // returns, so killing the process loses nothing acknowledged; only an OS crash or power loss
    // can drop the last commits. That is fine for progress and saves an fsync per write.
    rc = exec_within(db.get(), "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", wait);
    if (rc != SQLITE_OK) return sqlite_failure(db.get(), rc, "setting the journal mode");
  }
  if (auto failure = load(db.get(), values)) return *failure;
  return db;
}

namespace {

// file: URI of a path, every byte outside the unreserved set percent-encoded.
std::string immutable_uri(const std::filesystem::path& path) {
  std::string uri = "file:";
  for (unsigned char c : std::filesystem::absolute(path).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

std::variant<Db, OpenFailure> connect_read_only(const std::filesystem::path& path,
                                                std::chrono::milliseconds wait, ValueMap& values) {
  auto db = connect(path.string(), SQLITE_OPEN_READONLY, wait, values);
  const auto* failure = std::get_if<OpenFailure>(&db);
  // Not past a lock: an immutable reader would not see another process's writes in progress.
  const bool lock = failure != nullptr && ((failure->code & 0xff) == SQLITE_BUSY ||
                                           (failure->code & 0xff) == SQLITE_LOCKED);
  if (failure != nullptr && !failure->damaged && !lock) {
    values.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path.string() + "-wal", ec)) {
      db = connect(immutable_uri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, wait, values);
    }
  }
  return db;
}

}  // namespace td::kv
