/*
 * Starts a four-second wait that ends by loading the policy scene, and requests the app-open
 * advert without awaiting it.
 */
#include "game/flow/sp1_script.h"

#include "game/ads/admob_ad_manager.h"
#include "game/flow/scene_names.h"
#include "platform/core/engine.h"

namespace game {

void Sp1Script::awake() {
  start(Delay_3());
  AdmobAdManager::instance(engine())->ShowOnlyAppOpen();
}

td::Seq Sp1Script::Delay_3() {
  Sp2_Panel->set_active(true);
  co_await td::wait(4);
  engine().load_scene(scene::kPrivacyPolicy);
}

}  // namespace game
