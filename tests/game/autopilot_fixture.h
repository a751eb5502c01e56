#pragma once
// A straight test road in level 1, in place of the level's own rules: the car in the right
// lane, one signal with its activation volume, lamps and rule check, a left-turn check of a
// second signal that stays green, a lane-rule volume on the centre line and the finish. The
// demo route runs down the middle of the right lane. Distances are metres from the level's
// start point along the road (local z); x is to the right of the centre line.
#include <cmath>
#include <string>
#include <vector>

#include "driving_fixture.h"
#include "game/driving/autopilot.h"

namespace gameplay_test {

struct RoadLayout {
  float activate = 40;    // signal 0's activation volume
  float check = 70;       // signal 0's rule check
  float left_turn = 140;  // signal 1's rule check, tagged "LeftTurnTrigger"
  float lane_from = 80, lane_to = 130;
  float finish = 180;
  float route_end = 200;
};

constexpr float kLaneX = 1.75f;   // m right of the centre line: the middle of the right lane
constexpr float kCheckDepth = 2;  // m along the road, every rule-check and activation volume
constexpr float kRoadWidth = 7;   // m, both lanes
constexpr float kLaneVolumeWidth = 0.4f;

class AutopilotTest : public DrivingTest {
 protected:
  td::GameObject* road = nullptr;
  td::GameObject* check0 = nullptr;
  td::GameObject* left_check = nullptr;
  td::GameObject* lane = nullptr;
  RoadLayout layout;

  // Level 1 with the test road; the car stands in the right lane at the start.
  void play_road(const RoadLayout& l = {}) {
    layout = l;
    play(1);
    td::GameObject& root = level_root();
    root.find_child("L1_DrivingRules")->set_active(false);
    root.find_child("DemoRoute")->set_name("Unused");
    road = engine.create_object("TestRoad", &root);
    place(*road, {});
    td::GameObject* route = engine.create_object("DemoRoute", &root);
    for (float z : {0.0f, l.route_end})
      place(*engine.create_object("Point", route), {kLaneX, 0, z});

    game::TrafficSignalController& sc = signals();
    sc.redLights.clear();
    sc.yellowLights.clear();
    sc.greenLights.clear();
    sc.activateTriggers.clear();
    sc.ruleCheckTriggers.clear();
    check0 = add_signal("Signal_0", l.activate, l.check, "Untagged");
    // Its activation volume is off the road: this light stays green.
    left_check = add_signal("Signal_1", -30, l.left_turn, "LeftTurnTrigger", -40);
    lane = box("Lane", "LaneTrigger", {0, 1, (l.lane_from + l.lane_to) / 2},
               {kLaneVolumeWidth, 2, l.lane_to - l.lane_from});
    td::GameObject* finish = box("Finish", "Finish", {0, 1, l.finish}, {kRoadWidth, 2, 2});
    engine.create_object("Finish_Celebration", finish)->set_active(false);
    engine.create_object("Finish_Marker", finish);

    place(vehicle(), {kLaneX, 0, 0});
  }

  td::GameObject& level_root() { return *gp().Levels_Game.at(1); }
  const td::GameObject& start() { return *gp().Pos_Start.at(1); }
  game::Autopilot& pilot() { return *vehicle().get_component<game::Autopilot>(); }
  void autopilot(bool on) { ASSERT_EQ(app::set_autopilot(engine, on).effect, app::Effect::done); }

  // Where the car is on the test road: metres along it, and right of the centre line.
  td::Vec3 local(td::Vec3 world) { return start().inverse_transform_point(world); }
  float nose() { return local(vehicle().position()).z + kCarHalfLength; }
  float tail() { return local(vehicle().position()).z - kCarHalfLength; }
  float speed() { return std::fabs(car().forward_speed()); }
  bool complete() { return gp().Panels.at(1)->active_self(); }
  bool green(int signal) { return signals().isGreenArray.at(static_cast<size_t>(signal)); }

  static constexpr float kCarHalfLength = 2.1f;  // the vehicle's box, 4.2 m long
  static constexpr float kCarHalfWidth = 0.9f;

 private:
  void place(td::GameObject& o, td::Vec3 at) {
    o.set_position(start().transform_point(at));
    o.set_rotation(start().rotation());
  }
  td::GameObject* box(const std::string& name, const std::string& tag, td::Vec3 at, td::Vec3 size) {
    td::GameObject* v = engine.create_object(name, road);
    v->set_tag(tag);
    place(*v, at);
    auto* b = v->add_component<td::BoxCollider>();
    b->settings.is_trigger = true;
    b->settings.size = size;
    return v;
  }
  // A signal: lamps beside the road, its activation volume and its rule check; returns the check.
  td::GameObject* add_signal(const std::string& name, float activate, float check,
                             const std::string& check_tag, float activate_x = 0) {
    game::TrafficSignalController& sc = signals();
    td::GameObject* head = engine.create_object(name, road);
    place(*head, {kRoadWidth / 2 + 1, 0, check - 2});
    for (auto* list : {&sc.redLights, &sc.yellowLights, &sc.greenLights})
      list->push_back(engine.create_object("Lamp", head));
    td::GameObject* a = box(name + "_Activate", "Untagged", {activate_x, 1, activate},
                            {kRoadWidth, 2, kCheckDepth});
    td::GameObject* c =
        box(name + "_Check", check_tag, {0, 1, check}, {kRoadWidth, 2, kCheckDepth});
    sc.activateTriggers.push_back(a->get_component<td::BoxCollider>());
    sc.ruleCheckTriggers.push_back(c->get_component<td::BoxCollider>());
    return c;
  }
};

}  // namespace gameplay_test
