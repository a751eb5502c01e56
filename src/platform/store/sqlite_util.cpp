#include "platform/store/sqlite_util.h"

namespace td::kv {

bool is_damage_code(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

OpenFailure sqlite_failure(sqlite3* db, int rc, std::string_view doing) {
  // sqlite3_errmsg(nullptr) is defined (out of memory), but the code's own text is exact.
  const char* detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {is_damage_code(rc), std::string(doing) + ": " + detail, rc};
}

int prepare(sqlite3* db, std::string_view sql, Statement& out, unsigned flags) {
  sqlite3_stmt* raw = nullptr;
  const int rc =
      sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &raw, nullptr);
  out.reset(raw);
  return rc;
}

}  // namespace td::kv
