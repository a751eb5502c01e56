// What the signal controller judges: a crossing against its signal, a left turn against the
// indicator as well, and a stay in a lane-violation volume. Each verdict stays on screen for a
// moment; the chances it costs can fail the level.
#include <string>

#include "game/driving/level_refs.h"
#include "game/driving/traffic_signal_controller.h"
#include "game/flow/game_play_slots.h"
#include "platform/anim/animation.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/ui/graphic.h"
#include "platform/vehicle/car_controller.h"

namespace game {

using driving::set_shown;

namespace {
constexpr double kVerdictTime = 1.5;  // s a rule check's verdict stays up
constexpr double kLaneTextTime = 3;   // s the indicator text stays up after a left turn

// Position of `volume` in `list`, by identity; -1 when it is not there.
int find_volume(const std::vector<td::Ref<td::BoxCollider>>& list, const td::Collider& volume) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &volume) return static_cast<int>(i);
  return -1;
}

bool left_indicator_on(td::Engine& engine) {
  const td::CarController* car = td::active_player_car(engine);
  return car && car->settings.indicator == td::Indicator::left;
}
}  // namespace

void TrafficSignalController::on_trigger_enter(td::Collider& other) {
  if (const int i = find_volume(activateTriggers, other); i >= 0) {
    for (size_t j = 0; j < redLights.size(); ++j)
      if (static_cast<int>(j) != i) SetGreen(static_cast<int>(j));
    ActivateSignal(i);
    return;
  }
  if (const int i = find_volume(ruleCheckTriggers, other); i >= 0) {
    if (other.game_object().compare_tag(leftIndicatorTriggerTag)) {
      CheckTrafficRuleWithIndicator(i);
    } else {
      CheckTrafficRule(i);
    }
  }
}

void TrafficSignalController::show_verdict(bool followed) {
  GamePlay& gp = driving::level_controller(engine());
  if (followed) {
    set_shown(followRulePNG, "followRulePNG", true);
    set_shown(violationPNG, "violationPNG", false);
  } else {
    set_shown(violationPNG, "violationPNG", true);
    set_shown(followRulePNG, "followRulePNG", false);
  }
  set_shown(gp.other_Dat, slot::dat::kRuleFollowed, "other_Dat", followed);
  set_shown(gp.Emo_Hurdel, "Emo_Hurdel", !followed);
}

void TrafficSignalController::CheckTrafficRule(int index) {
  set_shown(Ui_Signal_Main, "Ui_Signal_Main", false);
  const bool green = flag(isGreenArray, index, "isGreenArray");
  show_verdict(green);
  if (!green) DecrementChances();
  start(HideUI());
}

// A left turn needs the left indicator and a green signal; each one missing costs a chance.
void TrafficSignalController::CheckTrafficRuleWithIndicator(int index) {
  set_shown(Indicator_PNG, "Indicator_PNG", false);
  set_shown(Lane_Text, "Lane_Text", true);
  start(Delay_indictr());
  const bool green = flag(isGreenArray, index, "isGreenArray");
  const bool left = left_indicator_on(engine());
  show_verdict(left && green);
  if (!left) DecrementChances();
  if (!green) DecrementChances();
  start(HideUI());
}

// Every spend that ends at or below zero fails the level again.
void TrafficSignalController::DecrementChances() {
  totalChances -= 1;
  UpdateChancesUI();
  if (totalChances <= 0) driving::level_controller(engine()).Game_Fail();
}

void TrafficSignalController::UpdateChancesUI() {
  if (chancesText) chancesText->text = " " + std::to_string(totalChances);
}

td::Seq TrafficSignalController::Delay_indictr() {
  co_await td::wait(kLaneTextTime);
  set_shown(Lane_Text, "Lane_Text", false);
}

// Clears the verdict, then ends everything this controller has running, light cycles included:
// a signal caught mid-cycle stays in its colour with its cycle marked as running.
td::Seq TrafficSignalController::HideUI() {
  co_await td::wait(kVerdictTime);
  GamePlay& gp = driving::level_controller(engine());
  set_shown(Stop_PNG, "Stop_PNG", false);
  set_shown(Go_PNG, "Go_PNG", false);
  set_shown(violationPNG, "violationPNG", false);
  set_shown(followRulePNG, "followRulePNG", false);
  set_shown(gp.other_Dat, slot::dat::kRuleFollowed, "other_Dat", false);
  set_shown(gp.Emo_Hurdel, "Emo_Hurdel", false);
  stop_all();
}

// One charge per stay: the flag is cleared only by leaving a lane volume.
void TrafficSignalController::on_trigger_stay(td::Collider& other) {
  if (!other.game_object().compare_tag(laneViolationTriggerTag) || isLaneViolationActive) return;
  isLaneViolationActive = true;
  GamePlay& gp = driving::level_controller(engine());
  set_shown(violationPNG, "violationPNG", true);
  set_shown(followRulePNG, "followRulePNG", false);
  set_shown(Lane_Text, "Lane_Text", true);
  checks::get(Lane_Anim, "Lane_Anim").set_enabled(true);
  set_shown(gp.other_Dat, slot::dat::kRuleFollowed, "other_Dat", false);
  set_shown(gp.Emo_Hurdel, "Emo_Hurdel", true);
  DecrementChances();
}

void TrafficSignalController::on_trigger_exit(td::Collider& other) {
  if (!other.game_object().compare_tag(laneViolationTriggerTag)) return;
  isLaneViolationActive = false;
  GamePlay& gp = driving::level_controller(engine());
  set_shown(Lane_Text, "Lane_Text", false);
  checks::get(Lane_Anim, "Lane_Anim").set_enabled(false);
  set_shown(violationPNG, "violationPNG", false);
  set_shown(followRulePNG, "followRulePNG", false);
  set_shown(gp.other_Dat, slot::dat::kRuleFollowed, "other_Dat", false);
  set_shown(gp.Emo_Hurdel, "Emo_Hurdel", false);
}

}  // namespace game
