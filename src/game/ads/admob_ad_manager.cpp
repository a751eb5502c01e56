/*
 * Runs the ad manager's life cycle and guards its remote value lists. awake records the start time
 * and claims the shared instance slot; start then asks for consent and launches the remote
 * configuration chain, whose worker writes the lists while other code may be reading them. The
 * mutex that protects them sits in a block shared with that worker, and on_destroy clears the
 * block's owner pointer so that late work stops early. The mutex is not recursive: code holding
 * lists_lock() must not call the accessors. Returning from the background leads to an app-open
 * request unless a setting or switch blocks it.
 */
#include "game/ads/admob_ad_manager.h"

#include "game/ads/remote_switches.h"
#include "game/flow/level_checks.h"
#include "game/game_state.h"
#include "platform/ads/ad_network.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/remote/remote_config.h"

namespace game {

namespace {
// Callers hold lists_lock() and finish with the returned pointer before releasing it, since it
// points into the vector itself. With 28 entries, index 27 gives the last one, while 28 and -1 are
// logged and give null.
template <class Entry>
const Entry* entry_at(const std::vector<Entry>& list, int32_t index, const char* list_name) {
  // The sign test comes first because a negative index cast to size_t would become a huge number.
  if (index >= 0 && static_cast<size_t>(index) < list.size())
    return &list[static_cast<size_t>(index)];
  td::log_error(std::string("AdmobAdManager: no entry ") + std::to_string(index) + " in " +
                list_name + " (" + std::to_string(list.size()) + " entries)");
  return nullptr;
}
}  // namespace

// The shared block is made with the manager but can outlive it: each start-up callback keeps its
// own shared_ptr, so the mutex still exists when a worker finishes late.
AdmobAdManager::AdmobAdManager() : lists_(std::make_shared<Lists>()) {
  lists_->owner = this;
}

// The time point lives in the game state, not in the manager, so all managers share it and each
// awake overwrites it.
AdmobAdManager::Clock::time_point& AdmobAdManager::m_StartTime(td::Engine& engine) {
  return game_state(engine).ad_manager_started;
}

float AdmobAdManager::realtimeSinceStartup(td::Engine& engine) {
  return std::chrono::duration<float>(Clock::now() - m_StartTime(engine)).count();
}

// Binds each member and handler to a name. The names are strings, so renaming a member in C++
// leaves its key as it was, and changing a key breaks whatever refers to it by that text.
void AdmobAdManager::fields(td::Fields& f) {
  f("updatePanel", updatePanel);
  f("ShowTestAds", ShowTestAds);
  f("showLoadingAdsPanel", showLoadingAdsPanel);
  f("stopShowingAds", stopShowingAds);
  f("interstitialAdID", interstitialAdID);
  f("RewardeInterstitialAdID", RewardeInterstitialAdID);
  f("wantToShowRewardedInterstitialAd", wantToShowRewardedInterstitialAd);
  f("rewardedVideoID", rewardedVideoID);
  f("wantToShowVideoAd", wantToShowVideoAd);
  f("rewardedDone", rewardedDone);
  f("appOpenAdID", appOpenAdID);
  f("showAppOpenAd", showAppOpenAd);
  f("admobBannerIds", admobBannerIds);
  f("FCM_testTopicId", FCM_testTopicId);
  {
    // The worker may be copying remote values into the lists.
    auto lock = lists_lock();
    f("_FloatValues", _FloatValues);
    f("_StringValues", _StringValues);
    f("_BoleanValues", _BoleanValues);
  }
  f("sendPlayAdLogEvent", sendPlayAdLogEvent);
  f("isLowEndDevice", isLowEndDevice);
  f("bannerInc", bannerInc);
  f("isLoadingIntersitialAd", isLoadingIntersitialAd);
  f("currentTimeScale", currentTimeScale);
  f("isShowingAd", isShowingAd);
  f("wentToBackground", wentToBackground);
  f("isLoadingRewardedINtersitialAd", isLoadingRewardedINtersitialAd);
  f("isLoadedRewardedIntersitialAd", isLoadedRewardedIntersitialAd);
  f("retryAttemptRewarded", retryAttemptRewarded);
  f("bannerViewTopLeftShowing", bannerViewTopLeftShowing);
  f("bannerViewTopRightShowing", bannerViewTopRightShowing);
  f("bannerViewRectangleBottomLeftShowing", bannerViewRectangleBottomLeftShowing);
  f("bannerViewRectangleBottomRightShowing", bannerViewRectangleBottomRightShowing);
  f("bannerViewFullAdaptiveTopShowing", bannerViewFullAdaptiveTopShowing);
  f("bannerViewCustomWidthAdaptiveTopShowing", bannerViewCustomWidthAdaptiveTopShowing);
  f("bannerViewSmartTopShowing", bannerViewSmartTopShowing);

  f.on("ShowAdmobInterstitialAd", this, &AdmobAdManager::ShowAdmobInterstitialAd);
  f.on("ShowRewardedVideoAd", this, &AdmobAdManager::ShowRewardedVideoAd);
  f.on("failToLoadAd", this, &AdmobAdManager::failToLoadAd);
  f.on("ShowOnlyAppOpen", this, &AdmobAdManager::ShowOnlyAppOpen);
  f.on("ShowAppOpenAfterInterstitial", this, &AdmobAdManager::ShowAppOpenAfterInterstitial);
  f.on("ShowAdMobBannerTopLeft", this, &AdmobAdManager::ShowAdMobBannerTopLeft);
  f.on("ShowAdMobBannerTopRight", this, &AdmobAdManager::ShowAdMobBannerTopRight);
  f.on("ShowAdmobAdpativeBannerTop", this, &AdmobAdManager::ShowAdmobAdpativeBannerTop);
  f.on("ShowAdMobRectangleBannerBottomLeft", this,
       &AdmobAdManager::ShowAdMobRectangleBannerBottomLeft);
  f.on("HideAdmobBottomLeftBanner", this, &AdmobAdManager::HideAdmobBottomLeftBanner);
  f.on("SetRewardedDone", this, &AdmobAdManager::SetRewardedDone);
  f.on("ShowRewardedInterstitialAd", this, &AdmobAdManager::ShowRewardedInterstitialAd);
  f.on("Show_RewardedVideoAd_RewardedIntersitialAd", this,
       &AdmobAdManager::Show_RewardedVideoAd_RewardedIntersitialAd);
  f.on("showAdmobAppOpenAd", this, &AdmobAdManager::showAdmobAppOpenAd);
  f.on("LoadInterstitialAd", this, &AdmobAdManager::LoadInterstitialAd);
  f.on("LoadAppOpenAd", this, &AdmobAdManager::LoadAppOpenAd);
  f.on("LoadRewardedInterstitialAd", this, &AdmobAdManager::LoadRewardedInterstitialAd);
  f.on("LoadRewardedAd", this, &AdmobAdManager::LoadRewardedAd);
  f.on("ShowAdMobRectangleBannerBottomRight", this,
       &AdmobAdManager::ShowAdMobRectangleBannerBottomRight);
  f.on("ShowAdmobAdpativeBannerTopCustomWidth", this,
       &AdmobAdManager::ShowAdmobAdpativeBannerTopCustomWidth);
  f.on("ShowAdmobSmartBannerTop", this, &AdmobAdManager::ShowAdmobSmartBannerTop);
  f.on("HideAdmobTopLeftBanner", this, &AdmobAdManager::HideAdmobTopLeftBanner);
  f.on("HideAdmobTopRightBanner", this, &AdmobAdManager::HideAdmobTopRightBanner);
  f.on("HideAdmobBottomRightBanner", this, &AdmobAdManager::HideAdmobBottomRightBanner);
  f.on("HideAdmobTopBanner", this, &AdmobAdManager::HideAdmobTopBanner);
  f.on("HideAllAdmobBanners", this, &AdmobAdManager::HideAllAdmobBanners);
  f.on("update_btn", this, &AdmobAdManager::update_btn);
  f.on("Skip", this, &AdmobAdManager::Skip);
  f.on("LogEvent", this, &AdmobAdManager::LogEvent);
}

td::Ref<AdmobAdManager>& AdmobAdManager::instance(td::Engine& engine) {
  return game_state(engine).ad_manager;
}

void AdmobAdManager::awake() {
  // Set as the manager comes to life (its engine is known from here on).
  m_StartTime(engine()) = Clock::now();
  engine().set_target_frame_rate(60);
  td::Ref<AdmobAdManager>& live = instance(engine());
  // The first manager keeps the slot. A handle whose manager is gone reads as null, so a later
  // manager can then claim it.
  if (!live) live = this;
  // Every manager outlives its scene, also one that did not become the instance.
  game_object().dont_destroy_on_load();
  // The services this manager uses, made now rather than from inside an advert event.
  td::ads::network(engine());
  td::remote::service(engine());
  td::analytics::service(engine());
}

// Consent and remote configuration start independently: the second does not wait for the consent
// answer.
void AdmobAdManager::start() {
  td::ads::network(engine()).request_consent_info_update(
      false, [self = td::Ref<AdmobAdManager>(this)](const td::ads::AdError* error) {
        // The answer may arrive after the manager is gone, so the captured handle is tested before
        // use.
        if (self) self->OnConsentInfoUpdated(error);
      });
  // Catches only what is thrown while the chain is being launched; work that runs later on the
  // worker is outside this try.
  try {
    FireBaseInitilization();
  } catch (const std::exception& e) {
    td::log_info(std::string("Exception Generated") + e.what());
  }
}

void AdmobAdManager::on_destroy() {
  // The remote configuration's worker may still be on its way; from now on it finds nobody.
  std::lock_guard lock(lists_->mutex);
  // Taking the lock first means a copy already in progress finishes while the lists still exist.
  lists_->owner = nullptr;
}

// Stricter than getRemoteValueBool: an index outside the list throws and ends the calling step,
// instead of reading as false.
bool AdmobAdManager::switch_on(int32_t index) const {
  auto lock = lists_lock();
  return checks::at(_BoleanValues, index, "_BoleanValues").value;
}

bool AdmobAdManager::all_ads_off() const {
  return switch_on(remote_switch::kAllAdsOff);
}

// The result is copied out before the lock is released, as in the two accessors below. False can
// mean either a switch that is off or a bad index; only the log tells them apart.
bool AdmobAdManager::getRemoteValueBool(int32_t index) const {
  auto lock = lists_lock();
  const auto* e = entry_at(_BoleanValues, index, "_BoleanValues");
  return e ? e->value : false;
}

float AdmobAdManager::getRemoteValueFloat(int32_t index) const {
  auto lock = lists_lock();
  const auto* e = entry_at(_FloatValues, index, "_FloatValues");
  return e ? e->value : 0.0f;
}

std::string AdmobAdManager::getRemoteValueString(int32_t index) const {
  auto lock = lists_lock();
  const auto* e = entry_at(_StringValues, index, "_StringValues");
  return e ? e->value : std::string();
}

// Background and return.
void AdmobAdManager::on_application_pause(bool paused) {
  // The two plain settings are tested first, so the switch list is locked and read only when both
  // allow adverts. An early return leaves wentToBackground as it was.
  if (stopShowingAds || !showAppOpenAd || all_ads_off()) return;
  if (paused) {
    wentToBackground = true;
    return;
  }
  // The flag decides only whether the log line appears; the request below is made on every resume
  // that gets past the gate.
  if (wentToBackground) {
    wentToBackground = false;
    td::log_info("App Open: Showing on Resume");
  }
  ShowAppOpenAfterInterstitial();
}

}  // namespace game
