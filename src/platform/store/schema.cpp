/*
 * Decides whether an open database is a usable store, and makes the table when the database is
 * empty. The checks go from general to specific: integrity, then version and object count, then
 * the columns. Creation looks at the version again under the write lock, since the first look was
 * made without one. Failures found in the content are marked damaged, while SQLite errors are
 * sorted by their result code.
 */
#include "platform/store/schema.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace td::kv {
namespace {

// The version is set in the same script as the table, and create_if_empty() runs both inside one
// transaction, so no other connection sees a table without its version.
constexpr const char kCreateSql[] =
    "CREATE TABLE kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " ival INTEGER,"
    " rval REAL,"
    " tval TEXT"
    ") STRICT, WITHOUT ROWID;"
    "PRAGMA user_version = 1;";
static_assert(kSchemaVersion == 1, "kCreateSql writes the version literally");

struct Column {
  std::string_view name;
  std::string_view type;
  int not_null;
  int primary_key;
};
// Listed in table order, because check_columns() compares by position. For the key, primary_key is
// its place in the primary key, counted from 1.
constexpr std::array<Column, 5> kColumns{{
    {"key", "TEXT", 1, 1},
    {"kind", "INTEGER", 1, 0},
    {"ival", "INTEGER", 0, 0},
    {"rval", "REAL", 0, 0},
    {"tval", "TEXT", 0, 0},
}};

// The view points into SQLite's memory: it ends with the next step or the end of the statement, so
// copy what must outlive it. NULL reads as an empty view.
std::string_view column_text(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text == nullptr ? std::string_view{}
                         : std::string_view(text, sqlite3_column_bytes(statement, column));
}

// Version and number of schema objects in one statement, so both are of one moment: read apart,
// another process creating the table in between makes a fresh file look like a foreign one.
std::optional<OpenFailure> query_version(sqlite3* db, std::int64_t& version,
                                         std::int64_t& objects) {
  Statement statement;
  int rc = prepare(db,
                   "SELECT user_version, (SELECT count(*) FROM sqlite_master) "
                   "FROM pragma_user_version",
                   statement);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW) return sqlite_failure(db, rc, "reading the schema");
  version = sqlite3_column_int64(statement.get(), 0);
  objects = sqlite3_column_int64(statement.get(), 1);
  return std::nullopt;
}

// quick_check skips index/content cross-checks, which keeps opening fast on a slow phone disk.
std::optional<OpenFailure> check_integrity(sqlite3* db) {
  Statement statement;
  // The argument 1 stops the check at the first problem, which is enough to reject the file.
  int rc = prepare(db, "PRAGMA quick_check(1)", statement);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW) return sqlite_failure(db, rc, "checking integrity");
  const std::string_view verdict = column_text(statement.get(), 0);
  // The verdict is copied into the reason here, before the statement that owns its text is
  // finalized.
  if (verdict != "ok") return OpenFailure{true, "integrity check failed: " + std::string(verdict)};
  return std::nullopt;
}

std::optional<OpenFailure> check_columns(sqlite3* db) {
  Statement statement;
  int rc =
      prepare(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv') ORDER BY cid",
              statement);
  if (rc != SQLITE_OK) return sqlite_failure(db, rc, "reading the table shape");
  std::size_t count = 0;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = statement.get();
    // The count test comes first: with a sixth column, count is 5 and kColumns[5] would be out of
    // range.
    const bool matches = count < kColumns.size() && column_text(row, 0) == kColumns[count].name &&
                         column_text(row, 1) == kColumns[count].type &&
                         sqlite3_column_int(row, 2) == kColumns[count].not_null &&
                         sqlite3_column_int(row, 3) == kColumns[count].primary_key;
    if (!matches) return OpenFailure{true, "table kv has unexpected columns"};
    ++count;
  }
  if (rc != SQLITE_DONE) return sqlite_failure(db, rc, "reading the table shape");
  if (count == 0) return OpenFailure{true, "table kv is missing"};
  if (count != kColumns.size()) return OpenFailure{true, "table kv has unexpected columns"};
  return std::nullopt;
}

// Another process may be creating the same fresh file: the write lock makes the look and the
// create one step, and whoever comes second finds the table made.
std::optional<OpenFailure> create_if_empty(sqlite3* db, std::int64_t& version) {
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return sqlite_failure(db, rc, "creating the table");
  // Both numbers are read again under the lock. If another process made the table meanwhile,
  // version comes back as 1 with objects above 0, and the create is skipped.
  std::int64_t objects = 0;
  std::optional<OpenFailure> failure = query_version(db, version, objects);
  if (!failure && version == 0 && objects == 0) {
    rc = sqlite3_exec(db, kCreateSql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) failure = sqlite_failure(db, rc, "creating the table");
    // The caller compares this number next, so it must match what the script wrote.
    version = kSchemaVersion;
  }
  if (!failure) {
    rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) failure = sqlite_failure(db, rc, "creating the table");
  }
  // Covers a failed read, create or commit. The autocommit test skips the rollback when SQLite has
  // already ended the transaction.
  if (failure && sqlite3_get_autocommit(db) == 0) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return failure;
}

}  // namespace

std::optional<OpenFailure> check_or_create_schema(sqlite3* db, bool writable) {
  if (auto failure = check_integrity(db)) return failure;
  std::int64_t version = 0;
  std::int64_t objects = 0;
  if (auto failure = query_version(db, version, objects)) return failure;
  // Both must be zero: version 0 with, say, three objects is a database made by something else,
  // and it fails the version test below instead of getting our table.
  if (version == 0 && objects == 0) {
    // Not marked as damaged, so the file is left where it is.
    if (!writable) return OpenFailure{false, "the file holds no saved progress yet"};
    if (auto failure = create_if_empty(db, version)) return failure;
  }
  if (version != kSchemaVersion) {
    return OpenFailure{true, "schema version " + std::to_string(version) + " is not " +
                                 std::to_string(kSchemaVersion)};
  }
  return check_columns(db);
}

}  // namespace td::kv
