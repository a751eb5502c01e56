#pragma once
// The traffic lights of a level and the rules they and the lane markings set. It sits on the
// player car and hears the car's road volumes: an activation volume starts its signal's light
// cycle, a rule-check volume judges the crossing (red light, or a left turn without the left
// indicator), and staying in a lane-violation volume costs a chance. It keeps chances of its
// own; when they are spent it fails the level.
//
// traffic_signal_controller.cpp: fields, lamps and the light cycle;
// traffic_signal_rules.cpp: the checks, the lane rule and the verdict images.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

namespace td {
class Animation;
class BoxCollider;
class Text;
}  // namespace td

namespace game {

class TrafficSignalController : public td::Behaviour {
  TD_BEHAVIOUR(TrafficSignalController)
 public:
  // The yellow after green, which still counts as green.
  static constexpr double kFirstYellow = 1;  // s

  // Parallel lists: entry i of each belongs to signal i.
  std::vector<td::Ref<td::GameObject>> redLights;
  std::vector<td::Ref<td::GameObject>> yellowLights;
  std::vector<td::Ref<td::GameObject>> greenLights;  // its length is the number of signals
  std::vector<td::Ref<td::BoxCollider>> activateTriggers;
  std::vector<td::Ref<td::BoxCollider>> ruleCheckTriggers;
  td::Ref<td::GameObject> violationPNG;
  td::Ref<td::GameObject> Ui_Signal_Main;
  // On-screen lamps shared by every signal: they show the colour last set on any of them.
  td::Ref<td::GameObject> UI_RED;
  td::Ref<td::GameObject> UI_Yellow;
  td::Ref<td::GameObject> UI_Green;
  td::Ref<td::GameObject> followRulePNG;
  td::Ref<td::GameObject> Stop_PNG;
  td::Ref<td::GameObject> Go_PNG;
  td::Ref<td::GameObject> Indicator_PNG;
  td::Ref<td::GameObject> Lane_Text;
  td::Ref<td::Animation> Lane_Anim;
  std::vector<bool> isGreenArray;        // built at start: true while the signal counts as green
  std::vector<bool> signalStartedArray;  // built at start: true while its cycle runs
  std::string leftIndicatorTriggerTag = "LeftTurnTrigger";
  std::string laneViolationTriggerTag = "LaneTrigger";
  int32_t totalChances = 3;
  td::Ref<td::Text> chancesText;  // optional
  // A lane violation has been charged and the car has not left a lane volume since.
  bool isLaneViolationActive = false;

  void fields(td::Fields& f) override;
  void start() override;
  void on_trigger_enter(td::Collider& other) override;
  void on_trigger_stay(td::Collider& other) override;
  void on_trigger_exit(td::Collider& other) override;

 private:
  void SetGreen(int i);
  void SetYellow(int i);
  void SetRed(int i);
  void ActivateSignal(int index);
  td::Seq SignalCycle(int index);
  void CheckTrafficRule(int index);
  void CheckTrafficRuleWithIndicator(int index);
  void DecrementChances();
  void UpdateChancesUI();
  td::Seq HideUI();
  td::Seq Delay_indictr();

  // The verdict on screen: followed (rule image, other_Dat[10]) or broken (violation image,
  // Emo_Hurdel).
  void show_verdict(bool followed);
  // Lamps of signal i and the on-screen lamps.
  void show_lamps(int i, bool red, bool yellow, bool green);
  // Entry i of a per-signal flag list, which must have one.
  static std::vector<bool>::reference flag(std::vector<bool>& list, int i, const char* field);
};

}  // namespace game
