// Owning a vehicle by rewarded adverts: the first advert swaps buyButton2x for buyButton1x,
// the second grants the vehicle. Each sequence clears the reward flag before its request, so
// a reward earned earlier (in a level, say) never counts here; the waits for the advert are in
// real time, since an advert on screen stops the game's clock.
#include "game/ads/admob_ad_manager.h"
#include "game/ads/remote_switches.h"
#include "game/flow/level_checks.h"
#include "game/menus/garage.h"
#include "game/menus/menu_ads.h"
#include "game/menus/prefs_keys.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/store/store_service.h"

namespace game {

namespace {
constexpr double kMessageSeconds = 2;
constexpr const char* kNoInternet = "No Internet. Stopping.";
constexpr const char* kNoReward = "Ad did NOT complete.";

bool offline(td::Engine& engine) {
  return !td::device(engine).internet_reachable();
}
}  // namespace

void Garage::BTN_2xfun() {
  show_panel(kLoading, true);
  start(Delay_2x());
}

void Garage::BTN_1xfun() {
  show_panel(kLoading, true);
  start(Delay_1x());
}

void Garage::show_internet_message(bool on) const {
  checks::get(internetPanel, "internetPanel").set_active(on);
}

td::Seq Garage::Delay_2x() {
  if (offline(engine())) {
    td::log_info(kNoInternet);
    show_panel(kLoading, false);
    show_internet_message(true);
    co_await td::wait(kMessageSeconds);
    show_internet_message(false);
    show_panel(kLoading, false);
    co_return;
  }
  show_panel(kLoading, true);
  co_await td::wait(1);
  AdmobAdManager& ads = menu_ads::manager(engine());
  ads.rewardedDone = false;
  if (remote_switch::on(engine(), remote_switch::kRewardedVideo)) ads.ShowRewardedVideoAd();
  co_await td::wait_real(4);
  if (menu_ads::manager(engine()).rewardedDone) {
    checks::get(buyButton2x, "buyButton2x").set_active(false);
    checks::get(buyButton1x, "buyButton1x").set_active(true);
    show_panel(kLoading, false);
    co_return;
  }
  td::log_info(kNoReward);
  show_panel(kLoading, false);
  show_internet_message(true);
  co_await td::wait(kMessageSeconds);
  show_internet_message(false);
  show_panel(kLoading, false);
  menu_ads::manager(engine()).failToLoadAd();
}

td::Seq Garage::Delay_1x() {
  show_panel(kLoading, true);
  if (offline(engine())) {
    td::log_info(kNoInternet);
    show_internet_message(true);
    co_await td::wait(kMessageSeconds);
    show_internet_message(false);
    show_panel(kLoading, false);
    co_return;
  }
  co_await td::wait(1.5);
  AdmobAdManager& ads = menu_ads::manager(engine());
  ads.rewardedDone = false;
  ads.ShowRewardedVideoAd();  // the last advert is not gated by a switch
  co_await td::wait_real(5);
  if (menu_ads::manager(engine()).rewardedDone) {
    prefs::vehicle(_index(engine())).set(td::store(engine()), 1);
    show_panel(kUnlocked, true);
    SetVehicle();
    checks::get(buyButton2x, "buyButton2x").set_active(false);
    checks::get(buyButton1x, "buyButton1x").set_active(false);
    show_panel(kLoading, false);
    co_return;
  }
  td::log_info(kNoReward);
  show_internet_message(true);
  co_await td::wait(kMessageSeconds);
  show_internet_message(false);
  menu_ads::manager(engine()).failToLoadAd();
  show_panel(kLoading, false);
}

}  // namespace game
