#include "game/ads/remote_switches.h"

#include "game/ads/admob_ad_manager.h"

namespace game::remote_switch {

bool on(td::Engine& engine, int32_t index) {
  AdmobAdManager& ads = *AdmobAdManager::instance(engine);
  // The remote configuration's worker may be writing the list.
  auto lock = ads.lists_lock();
  // at(): a list too short for the index is a scene fault that ends the caller's step.
  return ads._BoleanValues.at(static_cast<size_t>(index)).value;
}

}  // namespace game::remote_switch
