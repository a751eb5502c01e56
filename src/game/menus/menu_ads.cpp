/*
 * Each request fetches the ad manager, then lets a remote switch decide whether the advert is
 * asked for.
 */
#include "game/menus/menu_ads.h"

#include "game/ads/admob_ad_manager.h"
#include "game/ads/remote_switches.h"
#include "game/flow/level_checks.h"

namespace game::menu_ads {

AdmobAdManager& manager(td::Engine& engine) {
  return checks::get(AdmobAdManager::instance(engine), "AdmobAdManager::instance");
}

void interstitial_if(td::Engine& engine, int32_t index) {
  // Looked up before the switch is read, so a missing manager ends the step even with the switch
  // off.
  AdmobAdManager& ads = manager(engine);
  if (remote_switch::on(engine, index)) ads.ShowAdmobInterstitialAd();
}

void bottom_left_banner_if_allowed(td::Engine& engine) {
  AdmobAdManager& ads = manager(engine);
  if (remote_switch::on(engine, remote_switch::kBottomLeftRectangle))
    ads.ShowAdMobRectangleBannerBottomLeft();
}

}  // namespace game::menu_ads
