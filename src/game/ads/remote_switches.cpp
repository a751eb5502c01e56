#include "game/ads/remote_switches.h"

#include "game/ads/admob_ad_manager.h"
#include "game/flow/level_checks.h"

namespace game::remote_switch {

bool on(td::Engine& engine, int32_t index) {
  // A list too short for the index is a scene fault that ends the caller's step.
  return checks::at(AdmobAdManager::instance(engine)->_BoleanValues, index, "_BoleanValues").value;
}

}  // namespace game::remote_switch
