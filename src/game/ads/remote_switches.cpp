#include "game/ads/remote_switches.h"

#include "game/ads/admob_ad_manager.h"

namespace game::remote_switch {

bool on(td::Engine& engine, int32_t index) {
  // at(): a list too short for the index is a scene fault that ends the caller's step.
  return AdmobAdManager::instance(engine)->_BoleanValues.at(static_cast<size_t>(index)).value;
}

}  // namespace game::remote_switch
