/*
 * Sets a damaged store file aside under a timestamped name that is not in use, then deals with its
 * SQLite sidecars. move_aside drives the rest: damage_stamp supplies the time, free_aside_path the
 * name.
 */
#include "platform/store/damaged_file.h"

#include <array>
#include <ctime>

namespace td::kv {
namespace {

std::filesystem::path with_suffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path out = file;
  out += suffix;
  return out;
}

bool taken(const std::filesystem::path& candidate) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link also counts as taken.
  return std::filesystem::exists(std::filesystem::symlink_status(candidate, ec));
}

}  // namespace

std::string damage_stamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  std::array<char, 32> text{};
  const std::size_t size = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return std::string(text.data(), size);
}

std::filesystem::path free_aside_path(const std::filesystem::path& file, std::string_view stamp) {
  const std::filesystem::path base = with_suffix(file, ".damaged-" + std::string(stamp));
  std::filesystem::path candidate = base;
  for (int counter = 2; taken(candidate); ++counter) {
    candidate = with_suffix(base, "-" + std::to_string(counter));
  }
  return candidate;
}

std::filesystem::path move_aside(const std::filesystem::path& file, std::error_code& ec) {
  const std::filesystem::path aside =
      free_aside_path(file, damage_stamp(std::chrono::system_clock::now()));
  // The main file goes first: if this fails, the sidecars are still untouched, ec holds the reason
  // and the result is an empty path.
  std::filesystem::rename(file, aside, ec);
  if (ec) return {};
  for (std::string_view sidecar : {"-wal", "-shm", "-journal"}) {
    const std::filesystem::path from = with_suffix(file, sidecar);
    if (!taken(from)) continue;
    // A separate error code, so that trouble with a sidecar does not make the completed main
    // rename look failed to the caller.
    std::error_code sidecar_ec;
    std::filesystem::rename(from, with_suffix(aside, sidecar), sidecar_ec);
    // Whatever happens, it must not stay where the fresh store would pick it up.
    if (sidecar_ec) std::filesystem::remove(from, sidecar_ec);
  }
  return aside;
}

}  // namespace td::kv
