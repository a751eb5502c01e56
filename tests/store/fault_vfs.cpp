/*
 * Puts a small header object in front of each file SQLite opens through it and forwards the calls
 * to the real file behind. shim_open opens the real file and points the header at kMethods, so
 * later calls arrive at the shim functions, which find the real file through real_of. Of these
 * only shim_write consults g_fail_code, and it returns that code in place of writing while one is
 * set. The state is global to the process, so one FaultVfs may exist at a time, and connections
 * opened through it must be closed before it goes.
 */
#include "fault_vfs.h"

#include <cstring>

namespace td::store_test {
namespace {

// One VFS for the process; sqlite keeps a pointer to it while registered.
sqlite3_vfs g_vfs;
// The VFS that was the default when FaultVfs was built; the destructor makes it the default again.
sqlite3_vfs* g_real = nullptr;
int g_fail_code = SQLITE_OK;
// Counts refused writes since construction; heal() does not reset it.
int g_failed_writes = 0;

// The real file lives right after our header in the memory SQLite gives us.
struct Shim {
  sqlite3_file base;
};
// Adding 1 to a Shim pointer skips sizeof(Shim) bytes, which is the room the constructor adds to
// szOsFile.
sqlite3_file* real_of(sqlite3_file* file) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<Shim*>(file) + 1);
}
// Looked up for each file, since a VFS may give different files different method tables.
const sqlite3_io_methods* real_methods(sqlite3_file* file) {
  return real_of(file)->pMethods;
}

int shim_close(sqlite3_file* f) {
  return real_methods(f)->xClose(real_of(f));
}
int shim_read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  return real_methods(f)->xRead(real_of(f), out, amount, offset);
}
// A refused write never reaches the real file, so not even part of the data lands there.
int shim_write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  if (g_fail_code != SQLITE_OK) {
    ++g_failed_writes;
    return g_fail_code;
  }
  return real_methods(f)->xWrite(real_of(f), data, amount, offset);
}
int shim_truncate(sqlite3_file* f, sqlite3_int64 size) {
  return real_methods(f)->xTruncate(real_of(f), size);
}
// Syncs still succeed while writes fail.
int shim_sync(sqlite3_file* f, int flags) {
  return real_methods(f)->xSync(real_of(f), flags);
}
int shim_file_size(sqlite3_file* f, sqlite3_int64* size) {
  return real_methods(f)->xFileSize(real_of(f), size);
}
int shim_lock(sqlite3_file* f, int level) {
  return real_methods(f)->xLock(real_of(f), level);
}
int shim_unlock(sqlite3_file* f, int level) {
  return real_methods(f)->xUnlock(real_of(f), level);
}
int shim_check_reserved(sqlite3_file* f, int* out) {
  return real_methods(f)->xCheckReservedLock(real_of(f), out);
}
int shim_file_control(sqlite3_file* f, int op, void* arg) {
  return real_methods(f)->xFileControl(real_of(f), op, arg);
}
int shim_sector_size(sqlite3_file* f) {
  return real_methods(f)->xSectorSize(real_of(f));
}
int shim_device(sqlite3_file* f) {
  return real_methods(f)->xDeviceCharacteristics(real_of(f));
}
int shim_shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return real_methods(f)->xShmMap(real_of(f), region, size, extend, out);
}
int shim_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
  return real_methods(f)->xShmLock(real_of(f), offset, n, flags);
}
void shim_shm_barrier(sqlite3_file* f) {
  real_methods(f)->xShmBarrier(real_of(f));
}
int shim_shm_unmap(sqlite3_file* f, int remove) {
  return real_methods(f)->xShmUnmap(real_of(f), remove);
}
int shim_fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return real_methods(f)->xFetch(real_of(f), offset, amount, out);
}
int shim_unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return real_methods(f)->xUnfetch(real_of(f), offset, page);
}

// Version 3 tells SQLite that the shared memory methods, which WAL needs, and the fetch pair are
// present. Entries are positional and must keep the order of sqlite3_io_methods.
const sqlite3_io_methods kMethods = {
    3,
    shim_close,
    shim_read,
    shim_write,
    shim_truncate,
    shim_sync,
    shim_file_size,
    shim_lock,
    shim_unlock,
    shim_check_reserved,
    shim_file_control,
    shim_sector_size,
    shim_device,
    shim_shm_map,
    shim_shm_lock,
    shim_shm_barrier,
    shim_shm_unmap,
    shim_fetch,
    shim_unfetch,
};

int shim_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
  sqlite3_file* real = real_of(file);
  // The real VFS gets its own object, not the shim's, because its functions may rely on fields of
  // the object they are given.
  const int rc = g_real->xOpen(g_real, name, real, flags, out_flags);
  // SQLite calls xClose only when pMethods is set; a failed real open may still have set it.
  file->pMethods = real->pMethods != nullptr ? &kMethods : nullptr;
  return rc;
}
int shim_delete(sqlite3_vfs*, const char* name, int sync_dir) {
  return g_real->xDelete(g_real, name, sync_dir);
}
int shim_access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_real->xAccess(g_real, name, flags, out);
}
int shim_full_pathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return g_real->xFullPathname(g_real, name, size, out);
}

}  // namespace

FaultVfs::FaultVfs() {
  g_real = sqlite3_vfs_find(nullptr);
  // Copying the whole struct keeps the real functions for everything not replaced below, such as
  // time and randomness.
  std::memcpy(&g_vfs, g_real, sizeof g_vfs);
  g_vfs.pNext = nullptr;
  g_vfs.zName = "td-fault";
  // SQLite allocates this many bytes per file, so it must hold the header and the real file
  // together.
  g_vfs.szOsFile = static_cast<int>(sizeof(Shim)) + g_real->szOsFile;
  g_vfs.xOpen = shim_open;
  g_vfs.xDelete = shim_delete;
  g_vfs.xAccess = shim_access;
  g_vfs.xFullPathname = shim_full_pathname;
  g_fail_code = SQLITE_OK;
  g_failed_writes = 0;
  // The 1 makes it the default, so connections opened without naming a VFS use it.
  sqlite3_vfs_register(&g_vfs, 1);
}

FaultVfs::~FaultVfs() {
  sqlite3_vfs_unregister(&g_vfs);
  sqlite3_vfs_register(g_real, 1);
  g_fail_code = SQLITE_OK;
}

void FaultVfs::fail_writes(int code) {
  g_fail_code = code;
}
void FaultVfs::heal() {
  g_fail_code = SQLITE_OK;
}
int FaultVfs::failed_writes() const {
  return g_failed_writes;
}

}  // namespace td::store_test
