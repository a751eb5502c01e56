#pragma once
// One SQLite connection to the store file, checked and read whole; how the store opens it.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/store/sqlite_util.h"
#include "platform/store/value.h"

namespace td::kv {

// SQLite reads a one-byte file as an empty database and would overwrite it, so anything that has
// bytes but not the SQLite header is caught here.
std::optional<OpenFailure> check_header(const std::filesystem::path& path);

// `wait` as a busy timeout for SQLite, clamped to a minute.
int busy_ms(std::chrono::milliseconds wait);

// Opens `name` with `flags`, checks (or creates, when writable) the table and reads every entry
// into `values`, riding out another process's lock for up to `wait`. A read-write open that the
// OS lets only read is a failure, so the caller can choose to read instead.
std::variant<Db, OpenFailure> connect(const std::string& name, int flags,
                                      std::chrono::milliseconds wait, ValueMap& values);

// Read-only media: WAL files cannot be made beside the file, so after a plain read-only open
// fails SQLite can only read it as immutable. Never past a lock: an immutable reader would not
// see another process's writes in progress.
std::variant<Db, OpenFailure> connect_read_only(const std::filesystem::path& path,
                                                std::chrono::milliseconds wait, ValueMap& values);

}  // namespace td::kv
