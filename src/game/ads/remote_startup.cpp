// The remote configuration half of the ad manager: at start the services are checked, the
// lists' defaults registered, the remote document fetched and copied into the lists (on the
// service's worker thread), and the game's version compared with the newest one.
#include <ctime>
#include <set>

#include "game/ads/admob_ad_manager.h"
#include "game/ads/app_version.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/device/store_page.h"
#include "platform/remote/remote_config.h"

namespace game {

namespace {

using td::remote::Service;
using Lists = AdmobAdManager::Lists;

constexpr const char* kVersionKey = "check_version";
// The update panel freezes the game this long (real time) after it shows.
constexpr double kFreezeAfter = 0.5;
// update_btn opens the store page this long (game time) after closing the panel.
constexpr double kStorePageDelay = 0.5;

// get_FB_Data's copy, for any thread: the service's values into the lists, under their lock.
void copy_values(Service& remote, Lists& lists) {
  std::lock_guard lock(lists.mutex);
  AdmobAdManager* m = lists.owner;
  if (!m) return;
  for (auto& e : m->_FloatValues) e.value = static_cast<float>(remote.get_double(e.Name));
  for (auto& e : m->_StringValues) e.value = remote.get_string(e.Name);
  for (auto& e : m->_BoleanValues) e.value = remote.get_bool(e.Name);
}

// Runs on the main thread: the manager, if it still lives.
AdmobAdManager* owner_of(Lists& lists) {
  std::lock_guard lock(lists.mutex);
  return lists.owner;
}

void fetch_complete(Service& remote, const std::shared_ptr<Lists>& lists) {
  copy_values(remote, *lists);
  if (remote.last_fetch_status() != td::remote::FetchStatus::success) {
    remote.log_later(td::LogLevel::error,
                     std::string("FetchComplete was unsuccessful\nLastFetchStatus: ") +
                         td::remote::status_name(remote.last_fetch_status()));
    return;
  }
  remote.activate([lists](bool) {
    if (AdmobAdManager* m = owner_of(*lists))
      m->engine().guarded(m, "version check", [m] { m->check_version_now(); });
  });
  remote.activate();
  copy_values(remote, *lists);
}

void fetch_data(Service& remote, std::shared_ptr<Lists> lists) {
  // A cache age of zero: every start fetches.
  remote.fetch(0, [&remote, lists] { fetch_complete(remote, lists); });
}

// Worker thread: the dependency check is done.
void dependencies_checked(Service& remote, const std::shared_ptr<Lists>& lists,
                          td::remote::DependencyStatus status) {
  std::unique_lock lock(lists->mutex);
  AdmobAdManager* m = lists->owner;
  if (!m) return;
  m->set_dependency_status(status == td::remote::DependencyStatus::available
                               ? DependencyStatus::Available
                               : DependencyStatus::UnavailableOther);
  if (status != td::remote::DependencyStatus::available) {
    remote.log_later(td::LogLevel::error,
                     std::string("Could not resolve all Firebase dependencies: ") +
                         td::remote::status_name(status));
    return;
  }
  m->set_analytics_ready();
  td::remote::Values defaults;
  std::string repeated;
  auto add = [&](const std::string& name, td::remote::Value v) {
    if (!defaults.emplace(name, std::move(v)).second && repeated.empty()) repeated = name;
  };
  for (const auto& e : m->_FloatValues) add(e.Name, static_cast<double>(e.defaultValue));
  for (const auto& e : m->_StringValues) add(e.Name, e.defaultValue);
  for (const auto& e : m->_BoleanValues) add(e.Name, e.defaultValue);
  if (!repeated.empty()) {
    // Each name is one key of the service: a second entry of that name cannot have its own.
    remote.log_later(td::LogLevel::error,
                     "remote configuration: the entry name '" + repeated +
                         "' is used more than once in the remote value lists; nothing is "
                         "registered or fetched");
    return;
  }
  remote.set_defaults(std::move(defaults));
  lock.unlock();
  fetch_data(remote, lists);
}

std::string local_time_text(AdmobAdManager::Clock::time_point t) {
  std::time_t tt = AdmobAdManager::Clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace

void AdmobAdManager::FireBaseInitilization() {
  Service& remote = td::remote::service(engine());
  remote.check_dependencies([&remote, lists = lists_](td::remote::DependencyStatus status) {
    dependencies_checked(remote, lists, status);
  });
}

void AdmobAdManager::FetchDataAsync() {
  fetch_data(td::remote::service(engine()), lists_);
}

void AdmobAdManager::get_FB_Data() {
  copy_values(td::remote::service(engine()), *lists_);
}

void AdmobAdManager::check_version_now() {
  Service& remote = td::remote::service(engine());
  td::log_info("Remote data loaded and ready for use. Last fetch time " +
               local_time_text(remote.last_fetch_time()) + ".");
  std::string latest = remote.get_string(kVersionKey);
  std::string current = td::device(engine()).version();
  td::log_info("Current App Version = " + current);
  td::log_info("Remote Version = " + latest);
  std::string reason;
  auto cur = parse_app_version(current, reason);
  auto rem = cur ? parse_app_version(latest, reason) : std::nullopt;
  if (!cur || !rem) {
    td::log_error("Version format sahi nahi hai: " + reason);
    return;
  }
  if (*cur < *rem) {
    td::log_info("Update Required!");
    start(ShowUpdatePanel());
  } else {
    td::log_info("Version is up-to-date or ahead.");
  }
}

td::Seq AdmobAdManager::ShowUpdatePanel() {
  updatePanel->set_active(true);
  co_await td::wait_real(kFreezeAfter);
  engine().set_time_scale(0);
}

void AdmobAdManager::update_btn() {
  engine().set_time_scale(1);
  updatePanel->set_active(false);
  start(open_store_page());
}

td::Seq AdmobAdManager::open_store_page() {
  co_await td::wait(kStorePageDelay);
  td::open_store_details(td::device(engine()));
}

void AdmobAdManager::Skip() {
  engine().set_time_scale(1);
  updatePanel->set_active(false);
}

}  // namespace game
