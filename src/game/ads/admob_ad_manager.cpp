#include "game/ads/admob_ad_manager.h"
#include "game/game_state.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace game {

namespace {
template <class Entry>
const Entry* entry_at(const std::vector<Entry>& list, int32_t index, const char* list_name) {
  if (index >= 0 && static_cast<size_t>(index) < list.size())
    return &list[static_cast<size_t>(index)];
  td::log_error(std::string("AdmobAdManager: no entry ") + std::to_string(index) + " in " +
                list_name + " (" + std::to_string(list.size()) + " entries)");
  return nullptr;
}
}  // namespace

void AdmobAdManager::fields(td::Fields& f) {
  f("_FloatValues", _FloatValues);
  f("_StringValues", _StringValues);
  f("_BoleanValues", _BoleanValues);
  f("rewardedDone", rewardedDone);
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
}

td::Ref<AdmobAdManager>& AdmobAdManager::instance(td::Engine& engine) {
  return game_state(engine).ad_manager;
}

void AdmobAdManager::awake() {
  engine().set_target_frame_rate(60);
  td::Ref<AdmobAdManager>& live = instance(engine());
  if (!live) live = this;
  // Every manager outlives its scene, also one that did not become the instance.
  game_object().dont_destroy_on_load();
}

bool AdmobAdManager::getRemoteValueBool(int32_t index) const {
  const auto* e = entry_at(_BoleanValues, index, "_BoleanValues");
  return e ? e->value : false;
}

float AdmobAdManager::getRemoteValueFloat(int32_t index) const {
  const auto* e = entry_at(_FloatValues, index, "_FloatValues");
  return e ? e->value : 0.0f;
}

std::string AdmobAdManager::getRemoteValueString(int32_t index) const {
  const auto* e = entry_at(_StringValues, index, "_StringValues");
  return e ? e->value : std::string();
}

}  // namespace game
