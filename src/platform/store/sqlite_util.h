#pragma once
// Owning handles for SQLite objects, and how an SQLite error reads when opening the store.
#include <memory>
#include <string>
#include <string_view>

#include <sqlite3.h>

namespace td::kv {

struct CloseDb {
  void operator()(sqlite3* db) const noexcept { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Why a file could not serve as the store. Only damaged files are set aside; a locked, forbidden
// or full one is left alone, since the player's progress in it may be fine.
struct OpenFailure {
  bool damaged = false;
  std::string reason;
  int code = 0;  // SQLite's extended result code, 0 when the failure is not SQLite's
};

// Codes that say the bytes are wrong, as opposed to our access to them.
bool is_damage_code(int rc);

// `doing` names the step that failed, e.g. "reading entries".
OpenFailure sqlite_failure(sqlite3* db, int rc, std::string_view doing);

// `flags` as for sqlite3_prepare_v3; SQLITE_PREPARE_PERSISTENT suits statements kept for the run.
int prepare(sqlite3* db, std::string_view sql, Statement& out, unsigned flags = 0);

}  // namespace td::kv
