#pragma once
// Moves a damaged store file out of the way, keeping it to look at later instead of overwriting it.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace td::kv {

// Local time as YYYYmmdd-HHMMSS.
std::string damage_stamp(std::chrono::system_clock::time_point when);

// "<file>.damaged-<stamp>", or with "-2", "-3"... appended when that name is taken.
std::filesystem::path free_aside_path(const std::filesystem::path& file, std::string_view stamp);

// Renames `file` aside with SQLite's -wal, -shm and -journal files beside it: left in place they
// would be replayed into the fresh store. Returns the new name of `file`.
std::filesystem::path move_aside(const std::filesystem::path& file, std::error_code& ec);

}  // namespace td::kv
