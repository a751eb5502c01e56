// The garage's performance bars: decorative, they show no vehicle data. Each vehicle change
// aims every bar at a new random fill and animates it there.
#include <algorithm>

#include "game/flow/level_checks.h"
#include "game/menus/garage.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic.h"

namespace game {

// A bar animation already under way keeps running when a newer change starts; the newer
// target wins once the older animation ends.
void Garage::UpdateSpecs() {
  if (specs_) stop(specs_);
  specs_ = start(AnimateAllBars());
}

td::Seq Garage::AnimateAllBars() {
  for (size_t i = 0; i < specFillBars.size(); ++i) {
    td::Image& bar = checks::get(specFillBars, i, "specFillBars");
    start(AnimateBar(&bar, engine().random().range(kBarLow, kBarHigh)));
  }
  co_await td::next_frame();
}

td::Seq Garage::AnimateBar(td::Ref<td::Image> bar, float target) {
  const float from = bar->fill_amount();
  float t = 0;
  while (t < 1) {
    t += static_cast<float>(engine().time().delta_time) * fillSpeed;
    bar->set_fill_amount(from + std::clamp(t, 0.0f, 1.0f) * (target - from));
    co_await td::next_frame();
  }
  bar->set_fill_amount(target);
}

}  // namespace game
