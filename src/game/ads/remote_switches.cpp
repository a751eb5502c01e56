#include "game/ads/remote_switches.h"

#include "game/ads/admob_ad_manager.h"
#include "game/flow/level_checks.h"

namespace game::remote_switch {

bool on(td::Engine& engine, int32_t index) {
  AdmobAdManager& ads = *AdmobAdManager::instance(engine);
  // The remote configuration's worker may be writing the list.
  auto lock = ads.lists_lock();
  // A list too short for the index is a scene fault that ends the caller's step.
  return checks::at(ads._BoleanValues, index, "_BoleanValues").value;
}

}  // namespace game::remote_switch
