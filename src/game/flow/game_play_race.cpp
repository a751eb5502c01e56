// Level 2's race start: the computer cars wait in the scene, both controllers off and their
// bodies kinematic, until the start delay or a skip lets them go.
#include <algorithm>

#include "game/flow/game_play.h"
#include "game/flow/level_checks.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"

namespace game {

void GamePlay::EnableAICarsAfterDelay() {
  start(EnableAICarsRoutine());
}

td::Seq GamePlay::EnableAICarsRoutine() {
  skip_button(1).set_active(true);
  co_await td::wait(startDelay);
  skip_button(1).set_active(false);
  start_race_cars();
  if (UI_) UI_->set_active(true);
  if (Gameplay_Camera) Gameplay_Camera->set_enabled(true);
}

td::Seq GamePlay::Delay_Racing() {
  co_await td::wait(6);
  start_race_cars();
}

// Whichever runs second finds the cars already going. Unset entries are skipped, and only the
// positions all three lists have are touched.
void GamePlay::start_race_cars() {
  const size_t n = std::min({Cars_AI_L5.size(), Cars_AI_L52.size(), Cars_AI_Bodies.size()});
  for (size_t i = 0; i < n; ++i) {
    if (Cars_AI_L5[i]) Cars_AI_L5[i]->set_enabled(true);
    if (Cars_AI_L52[i]) Cars_AI_L52[i]->set_enabled(true);
    if (Cars_AI_Bodies[i]) Cars_AI_Bodies[i]->settings.is_kinematic = false;
  }
}

}  // namespace game
