// The advert requests. Until adverts are served, each one records in the trace what it would
// show, or why it was dropped, and returns.
#include <string>

#include "game/ads/admob_ad_manager.h"
#include "game/ads/remote_switches.h"
#include "platform/core/engine.h"

namespace game {

void AdmobAdManager::record(const char* op, std::string_view result) {
  engine().trace({{"ev", "ad"}, {"op", op}, {"result", result}});
}

void AdmobAdManager::request(const char* op, Gate gate, int32_t also_needs) {
  if (gate == Gate::all_ads_off && remote_switch::on(engine(), remote_switch::kAllAdsOff)) {
    record(op, "blocked (all adverts off)");
  } else if (also_needs >= 0 && !remote_switch::on(engine(), also_needs)) {
    record(op, "blocked (switch " + std::to_string(also_needs) + " off)");
  } else {
    record(op, "requested");
  }
}

void AdmobAdManager::ShowAdmobInterstitialAd() {
  request("ShowAdmobInterstitialAd", Gate::all_ads_off);
}

void AdmobAdManager::ShowRewardedVideoAd() {
  request("ShowRewardedVideoAd", Gate::all_ads_off);
}

void AdmobAdManager::failToLoadAd() {
  record("failToLoadAd", "ignored");
}

void AdmobAdManager::ShowOnlyAppOpen() {
  request("ShowOnlyAppOpen", Gate::all_ads_off, remote_switch::kAppOpenAtSplash);
}

void AdmobAdManager::ShowAppOpenAfterInterstitial() {
  request("ShowAppOpenAfterInterstitial", Gate::all_ads_off,
          remote_switch::kAppOpenAfterInterstitial);
}

void AdmobAdManager::ShowAdMobBannerTopLeft() {
  request("ShowAdMobBannerTopLeft", Gate::all_ads_off);
}

void AdmobAdManager::ShowAdMobBannerTopRight() {
  request("ShowAdMobBannerTopRight", Gate::all_ads_off);
}

void AdmobAdManager::ShowAdmobAdpativeBannerTop() {
  request("ShowAdmobAdpativeBannerTop", Gate::all_ads_off);
}

void AdmobAdManager::ShowAdMobRectangleBannerBottomLeft() {
  request("ShowAdMobRectangleBannerBottomLeft", Gate::all_ads_off);
}

// Hiding is never refused.
void AdmobAdManager::HideAdmobBottomLeftBanner() {
  request("HideAdmobBottomLeftBanner", Gate::none);
}

}  // namespace game
