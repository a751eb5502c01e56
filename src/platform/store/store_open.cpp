// How a store comes to be: the file when possible, a fresh file when it was damaged, and memory
// only as the last resort.
#include <string>
#include <system_error>
#include <utility>
#include <variant>

#include "platform/core/log.h"
#include "platform/store/damaged_file.h"
#include "platform/store/kv_file.h"
#include "platform/store/store.h"

namespace td {
namespace {

std::string quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

void log_not_kept(const std::filesystem::path& path, std::string_view reason) {
  std::string message = "Cannot keep saved progress in " + quoted(path) + " (";
  message.append(reason).append("); progress will not be kept after this run.");
  log_error(message);
}

}  // namespace

std::unique_ptr<Store> Store::in_memory() {
  return std::unique_ptr<Store>(new Store({}, nullptr, {}));
}

std::unique_ptr<Store> Store::open(const std::filesystem::path& path) {
  // SQLite would quietly make a temporary database of an empty name.
  if (path.empty()) {
    log_not_kept(path, "no file name given");
    return in_memory();
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    log_not_kept(path, "creating its folder: " + ec.message());
    return in_memory();
  }

  auto opened = kv::KvFile::open(path, kOpenWait);
  if (auto* failure = std::get_if<kv::OpenFailure>(&opened)) {
    if (!failure->damaged) {
      log_not_kept(path, failure->reason);
      return in_memory();
    }
    const std::filesystem::path aside = kv::move_aside(path, ec);
    if (ec) {
      log_not_kept(path, failure->reason + ", and moving it aside failed: " + ec.message());
      return in_memory();
    }
    log_warning("Saved progress file " + quoted(path) + " was damaged (" + failure->reason +
                "); moved it to " + quoted(aside) + " and started a fresh one.");
    opened = kv::KvFile::open(path, kOpenWait);
    if (auto* fresh_failure = std::get_if<kv::OpenFailure>(&opened)) {
      log_not_kept(path, fresh_failure->reason);
      return in_memory();
    }
  }

  auto& loaded = std::get<kv::KvFile::Loaded>(opened);
  std::unique_ptr<Store> store(new Store(path, std::move(loaded.file), std::move(loaded.values)));
  if (!loaded.read_only.empty()) {
    // Counts as the start of failing saves, so the line when writing works again follows.
    store->last_failure_ = loaded.read_only;
    store->retry_.failed(Clock::now());
    log_warning("Saved progress in " + quoted(path) + " can only be read (" + loaded.read_only +
                "); playing on it and keeping this run's changes in memory until they can be "
                "saved.");
  }
  return store;
}

}  // namespace td
