// The signal controller's fields, its lamps and the light cycle of one signal.
#include "game/driving/traffic_signal_controller.h"

#include "game/driving/level_refs.h"
#include "platform/anim/animation.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/ui/graphic.h"

namespace game {

using driving::set_shown;

namespace {
// The light cycle: yellow (kFirstYellow), red, yellow, then green again.
constexpr double kRed = 10;          // s
constexpr double kSecondYellow = 1;  // s
}  // namespace

void TrafficSignalController::fields(td::Fields& f) {
  f("redLights", redLights);
  f("yellowLights", yellowLights);
  f("greenLights", greenLights);
  f("activateTriggers", activateTriggers);
  f("ruleCheckTriggers", ruleCheckTriggers);
  f("violationPNG", violationPNG);
  f("Ui_Signal_Main", Ui_Signal_Main);
  f("UI_RED", UI_RED);
  f("UI_Yellow", UI_Yellow);
  f("UI_Green", UI_Green);
  f("followRulePNG", followRulePNG);
  f("Stop_PNG", Stop_PNG);
  f("Go_PNG", Go_PNG);
  f("Indicator_PNG", Indicator_PNG);
  f("Lane_Text", Lane_Text);
  f("Lane_Anim", Lane_Anim);
  f("isGreenArray", isGreenArray);
  f("signalStartedArray", signalStartedArray);
  f("leftIndicatorTriggerTag", leftIndicatorTriggerTag);
  f("laneViolationTriggerTag", laneViolationTriggerTag);
  f("totalChances", totalChances);
  f("chancesText", chancesText);
  f("isLaneViolationActive", isLaneViolationActive);
}

// The flag lists must be sized before the loop, because SetGreen writes through flag(), which
// throws for a missing entry. They start false and the loop turns each one true.
void TrafficSignalController::start() {
  set_shown(violationPNG, "violationPNG", false);
  set_shown(followRulePNG, "followRulePNG", false);
  isGreenArray.assign(greenLights.size(), false);
  signalStartedArray.assign(greenLights.size(), false);
  for (size_t i = 0; i < greenLights.size(); ++i) SetGreen(static_cast<int>(i));
  // Shows totalChances as it stands; start does not refill it.
  UpdateChancesUI();
}

// Returns the proxy that vector<bool> hands out for a packed bit, so assigning to the result
// writes into the list. `field` serves only the error message.
std::vector<bool>::reference TrafficSignalController::flag(std::vector<bool>& list, int i,
                                                           const char* field) {
  // The negative test comes first, since a negative index cast to size_t would become huge.
  if (i < 0 || static_cast<size_t>(i) >= list.size())
    throw checks::OutOfRange(checks::entry_name(field, i) + ": no such entry (" +
                             std::to_string(list.size()) + " entries)");
  return list[static_cast<size_t>(i)];
}

// The on-screen lamps first, then the signal's own.
void TrafficSignalController::show_lamps(int i, bool red, bool yellow, bool green) {
  set_shown(UI_RED, "UI_RED", red);
  set_shown(UI_Yellow, "UI_Yellow", yellow);
  set_shown(UI_Green, "UI_Green", green);
  set_shown(redLights, i, "redLights", red);
  set_shown(yellowLights, i, "yellowLights", yellow);
  set_shown(greenLights, i, "greenLights", green);
}

// Leaves the Stop and Go images alone, as start and on_trigger_enter also use it to reset signals.
// It does not end a running cycle, whose next step sets the lamps again.
void TrafficSignalController::SetGreen(int i) {
  show_lamps(i, false, false, true);
  flag(isGreenArray, i, "isGreenArray") = true;
}

// Yellow keeps the flag: after green it still counts as green, after red as red.
void TrafficSignalController::SetYellow(int i) {
  show_lamps(i, false, true, false);
}

// From here a rule check counts as a violation, until SetGreen raises the flag again.
void TrafficSignalController::SetRed(int i) {
  set_shown(Stop_PNG, "Stop_PNG", true);
  set_shown(Go_PNG, "Go_PNG", false);
  show_lamps(i, true, false, false);
  flag(isGreenArray, i, "isGreenArray") = false;
}

// Signal 1 is the one with the left-turn hint.
void TrafficSignalController::ActivateSignal(int index) {
  set_shown(Indicator_PNG, "Indicator_PNG", index == 1);
  set_shown(Ui_Signal_Main, "Ui_Signal_Main", true);
  // Entering again during a cycle refreshes the images above but starts no second cycle, which
  // would fight over the same lamps.
  if (!flag(signalStartedArray, index, "signalStartedArray")) start(SignalCycle(index));
}

// Counted from the start: yellow at 0 s, red at 1 s, yellow at 11 s, green at 12 s. Left
// undisturbed, the signal is judged as red from 1 s to 12 s.
td::Seq TrafficSignalController::SignalCycle(int index) {
  // Marked before the first wait, so an entry during the cycle finds it running.
  flag(signalStartedArray, index, "signalStartedArray") = true;
  SetYellow(index);
  co_await td::wait(kFirstYellow);
  SetRed(index);
  co_await td::wait(kRed);
  SetYellow(index);
  co_await td::wait(kSecondYellow);
  SetGreen(index);
  // Cleared only once green is back, which lets the next entry start a new cycle.
  flag(signalStartedArray, index, "signalStartedArray") = false;
  set_shown(Stop_PNG, "Stop_PNG", false);
  set_shown(Go_PNG, "Go_PNG", true);
}

}  // namespace game
