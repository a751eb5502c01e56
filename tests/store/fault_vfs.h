#pragma once
// An SQLite VFS for tests that passes everything to the default one, except that file writes can
// be made to fail with a chosen code: an I/O error or a full disk on demand, without a real
// device. Installed as the default VFS while alive, so the store uses it unchanged.
#include <sqlite3.h>

namespace td::store_test {

class FaultVfs {
 public:
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Every write fails with `code` (e.g. SQLITE_IOERR_WRITE, SQLITE_FULL) until heal().
  void fail_writes(int code);
  void heal();
  int failed_writes() const;
};

}  // namespace td::store_test
