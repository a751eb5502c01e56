#include "game/flow/pp_scrtip.h"

#include "game/ads/admob_ad_manager.h"
#include "game/ads/remote_switches.h"
#include "game/flow/scene_names.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"

namespace game {

namespace sw = remote_switch;

void PP_Scrtip::awake() {
  td::log_info(std::string("small bannersss_____") +
               sw::text(sw::on(engine(), sw::kPolicySmallBanners)));
  start(Delay_Ad());
  // Each switch is read when its step runs: the remote values may land in between.
  if (sw::on(engine(), sw::kPolicyAdaptiveTopBanner))
    AdmobAdManager::instance(engine())->ShowAdmobAdpativeBannerTop();
  if (sw::on(engine(), sw::kPolicySmallBanners))
    AdmobAdManager::instance(engine())->ShowAdMobBannerTopLeft();
}

td::Seq PP_Scrtip::Delay_Ad() {
  co_await td::wait(1);
  if (sw::on(engine(), sw::kPolicySmallBanners))
    AdmobAdManager::instance(engine())->ShowAdMobBannerTopRight();
}

void PP_Scrtip::Accepted() {
  PP_Panel->set_active(false);
  Loading_Panel->set_active(true);
  start(Delay_2());
}

td::Seq PP_Scrtip::Delay_2() {
  co_await td::wait(2);
  if (sw::on(engine(), sw::kPolicyAcceptedInterstitial))
    AdmobAdManager::instance(engine())->ShowAdmobInterstitialAd();
  co_await td::wait(3);
  engine().load_scene(scene::kMain);
}

void PP_Scrtip::Open_Link(const std::string& link) {
  // The device hands only web addresses to the browser, as one argument and without a shell:
  // the address comes from scene data and must not run anything.
  td::device(engine()).open_url(link);
}

}  // namespace game
