/*
 * Serves reads from values_ and carries writes on to the file. A changed value goes into the map,
 * its key into unsaved_, and save_unsaved() then hands the whole set to the file as one batch, so
 * earlier failures go along with the newest change. Keys leave unsaved_ only after a commit.
 * Failures pass through note_failure(), which sets the back-off that retry_due() follows. The
 * observer is called last, whether or not the save worked.
 */
#include "platform/store/store.h"

#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/kv_file.h"

namespace td {
namespace {

// A missing key and a value of another kind both give null, which the getters turn into `absent`.
// The pointer is into the map, so it must be used before the value is changed.
template <typename T>
const T* find_as(const kv::ValueMap& values, std::string_view key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

Store::Store(std::filesystem::path path, std::unique_ptr<kv::KvFile> file, kv::ValueMap values)
    : path_(std::move(path)), file_(std::move(file)), values_(std::move(values)) {}

Store::~Store() {
  // Runs while file_ is still open, since members are destroyed after this body.
  flush(kCloseWait);
}

std::int32_t Store::get_int(std::string_view key, std::int32_t absent) const {
  const auto* value = find_as<std::int32_t>(values_, key);
  return value != nullptr ? *value : absent;
}

float Store::get_float(std::string_view key, float absent) const {
  const auto* value = find_as<float>(values_, key);
  return value != nullptr ? *value : absent;
}

std::string Store::get_string(std::string_view key, std::string_view absent) const {
  const auto* value = find_as<std::string>(values_, key);
  return value != nullptr ? *value : std::string(absent);
}

void Store::set_int(std::string_view key, std::int32_t value) {
  write(key, value);
}
void Store::set_float(std::string_view key, float value) {
  write(key, value);
}
void Store::set_string(std::string_view key, std::string_view value) {
  write(key, std::string(value));
}

void Store::set_observer(ChangeObserver observer) {
  observer_ = std::move(observer);
}

const std::filesystem::path& Store::path() const {
  return path_;
}

void Store::write(std::string_view key, kv::Value value) {
  auto it = values_.find(key);
  // A new key counts as a change whatever its value, even one equal to the default a reader would
  // pass.
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else if (kv::same_value(it->second, value)) {
    return;
  } else {
    it->second = std::move(value);
  }
  if (!path_.empty()) {
    // Recorded before the save is tried, so a failure leaves the key queued. A key written twice
    // is queued once and saved with its latest value.
    unsaved_.insert(it->first);
    // With no writable file, only the back-off reopens it: opening costs more than a frame.
    if (file_) save_unsaved(Clock::now(), std::chrono::milliseconds{0});
  }
  if (observer_) {
    // A copy, so an observer that replaces itself is not destroyed while it runs. The map is
    // node based: `it` stays valid even if the observer adds keys.
    const ChangeObserver observer = observer_;
    observer(it->first, kv::to_json(it->second));
  }
}

void Store::retry_due(Clock::time_point now) {
  // A store opened read-only starts out failing with nothing to write; the first test keeps it
  // from reopening the file for no reason. A failed write also moves the due time: failures at 0
  // and 50 ms put the next retry at 250 ms, not 100.
  if (!unsaved_.empty() && retry_.due(now)) save_unsaved(now, std::chrono::milliseconds{0});
}

bool Store::flush(std::chrono::milliseconds wait) {
  if (unsaved_.empty()) return true;
  const Clock::time_point now = Clock::now();
  if (save_unsaved(now, wait)) return true;
  // last_failure_ is fresh here, because both ways save_unsaved() can fail go through
  // note_failure().
  std::string message = "Could not save " + std::to_string(unsaved_.size()) + " change(s) to '" +
                        path_.string() + "' within " + std::to_string(wait.count()) + " ms (" +
                        last_failure_ + "); still unsaved:";
  for (const std::string& key : unsaved_) message.append(" '").append(key).append("'");
  log_error(message);
  return false;
}

bool Store::save_unsaved(Clock::time_point now, std::chrono::milliseconds wait) {
  if (unsaved_.empty()) return true;
  if (!file_ && !reopen(now, wait)) return false;
  std::vector<const kv::KvFile::Change*> changes;
  changes.reserve(unsaved_.size());
  // The lookup cannot miss: keys enter unsaved_ from values_ and nothing erases from the map. The
  // pointers refer to map nodes, which stay put during the save.
  for (const std::string& key : unsaved_) changes.push_back(&*values_.find(key));
  file_->set_wait(wait);
  const std::optional<kv::SaveFailure> failure = file_->save(changes);
  // Back to no waiting whatever the outcome, or later saves in play could stall a frame.
  if (wait.count() != 0) file_->set_wait(std::chrono::milliseconds{0});
  if (failure) {
    note_failure(now, failure->detail);
    return false;
  }
  const std::size_t saved = unsaved_.size();
  unsaved_.clear();
  if (retry_.succeeded()) {
    log_info("Saving progress to '" + path_.string() + "' works again; " + std::to_string(saved) +
             " kept change(s) written.");
  }
  return true;
}

bool Store::reopen(Clock::time_point now, std::chrono::milliseconds wait) {
  // The values read at open, with this run's changes on top, are what the file should hold; what
  // the reopen reads is not needed.
  auto opened = kv::KvFile::open(path_, wait);
  // A load without a file means the path can be read but not written, which is still a failure
  // here.
  if (auto* loaded = std::get_if<kv::KvFile::Loaded>(&opened); loaded != nullptr && loaded->file) {
    file_ = std::move(loaded->file);
    return true;
  }
  const auto* failure = std::get_if<kv::OpenFailure>(&opened);
  note_failure(
      now, failure != nullptr ? failure->reason : std::get<kv::KvFile::Loaded>(opened).read_only);
  return false;
}

void Store::note_failure(Clock::time_point now, const std::string& detail) {
  last_failure_ = detail;
  // True only for the first failure of a run, so repeated retries do not fill the log.
  if (retry_.failed(now)) {
    log_warning("Could not save progress to '" + path_.string() + "' (" + detail +
                "); keeping the changes in memory and trying again.");
  }
}

}  // namespace td
