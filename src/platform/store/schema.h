#pragma once
// The one table the store keeps, and the check that an opened file really is such a store.
#include <optional>

#include <sqlite3.h>

#include "platform/store/sqlite_util.h"

namespace td::kv {

// Kept in PRAGMA user_version; any other number means the file is not ours to read.
inline constexpr int kSchemaVersion = 1;

// Floats keep their bit pattern in ival (REAL would turn -0 into 0 and NaN into NULL); rval holds
// the same float for anyone reading the file with the sqlite3 shell.
inline constexpr const char kUpsertSql[] =
    "INSERT INTO kv (key, kind, ival, rval, tval) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT (key) DO UPDATE SET "
    "kind = excluded.kind, ival = excluded.ival, rval = excluded.rval, tval = excluded.tval";
inline constexpr const char kSelectAllSql[] = "SELECT key, kind, ival, tval FROM kv";

// Verifies integrity, version and table shape; an empty database gets the table created when
// `writable`. Reads only, unless the database is empty, so a damaged file is never written to.
std::optional<OpenFailure> check_or_create_schema(sqlite3* db, bool writable);

}  // namespace td::kv
