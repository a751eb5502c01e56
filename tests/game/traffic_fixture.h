#pragma once
// Small worlds built in code for the path follower, traffic and race tests: an engine with the
// game's components, the log in the trace, and one physics step per frame so that a test can
// count steps.
#include <gtest/gtest.h>

#include <optional>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/game_test_support.h"
#include "game/traffic/waypoint_mover.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"

namespace traffic_test {

using game::FollowType;
using game::LoopType;
using game::Waypoint;
using game::WaypointMover;
using game::WaypointsHolder;
using td::Vec3;

constexpr double kStep = 0.02;  // one frame = one physics step here

// Hears the messages waypoints send and notes which waypoint the mover was at.
class MessageProbe : public td::Behaviour {
  TD_BEHAVIOUR(MessageProbe)
 public:
  std::vector<int> arrivals, exits;
  std::vector<double> arrival_times;
  std::vector<int>* arrivals_copy = nullptr;  // outlives a mover that destroys itself
  void fields(td::Fields& f) override {
    f.on("Arrived", this, &MessageProbe::Arrived);
    f.on("Left", this, &MessageProbe::Left);
  }
  void Arrived() {
    arrivals.push_back(get_component<WaypointMover>()->currentWaypoint);
    if (arrivals_copy) arrivals_copy->push_back(arrivals.back());
    arrival_times.push_back(engine().time().fixed_time);
  }
  void Left() { exits.push_back(get_component<WaypointMover>()->previousWaypoint); }
};

class TrafficWorld : public ::testing::Test {
 protected:
  td::Engine engine;
  game::test::Events trace;
  std::optional<game::test::LogToTrace> log_to_trace;  // from SetUp on

  void SetUp() override {
    game::test::register_everything(engine.registry());
    engine.set_trace(&trace);
    log_to_trace.emplace(engine);
    td::physics(engine).set_gravity({0, 0, 0});
  }

  void steps(int n = 1) {
    for (int i = 0; i < n; ++i) engine.frame(kStep);
  }
  // Runs until game time `t` (in whole steps).
  void run_to(double t) {
    while (engine.time().time + 1e-9 < t) engine.frame(kStep);
  }
  double now() const { return engine.time().time; }
  // Ends a table case: its objects go at the end of one more step.
  void discard(std::initializer_list<td::GameObject*> objects) {
    for (td::GameObject* o : objects)
      if (o) engine.destroy(o);
    steps();
  }

  // A path of waypoints as children of a holder, each sending "Arrived" and "Left".
  WaypointsHolder& path(const std::vector<Vec3>& points, std::string name = "Path") {
    td::GameObject* root = engine.create_object(std::move(name));
    for (size_t i = 0; i < points.size(); ++i) {
      td::GameObject* o = engine.create_object("WP" + std::to_string(i), root);
      o->set_position(points[i]);
      Waypoint* w = o->add_component<Waypoint>();
      w->callFunction = "Arrived";
      w->callExitFunction = "Left";
    }
    return *root->add_component<WaypointsHolder>();
  }
  Waypoint& waypoint(WaypointsHolder& h, int i) { return *h.waypoints.at(i); }

  WaypointMover& mover(WaypointsHolder* holder, Vec3 at = {},
                       FollowType follow = FollowType::Simple, LoopType loop = LoopType::Cycled,
                       std::string name = "Mover") {
    td::GameObject* o = engine.create_object(std::move(name));
    o->set_position(at);
    o->add_component<MessageProbe>();
    auto* m = o->add_component<WaypointMover>();
    m->waypointsHolder = holder;
    m->followingType = follow;
    m->loopingType = loop;
    return *m;
  }
  static MessageProbe& probe(WaypointMover& m) { return *m.get_component<MessageProbe>(); }

  td::GameObject& box(Vec3 at, Vec3 size, std::string name = "Box") {
    td::GameObject* o = engine.create_object(std::move(name));
    o->set_position(at);
    o->add_component<td::BoxCollider>()->settings.size = size;
    return *o;
  }

  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const auto& e : trace.of("log"))
      if (e["level"] == "warning") out.push_back(e["msg"]);
    return out;
  }
};

inline void expect_near(Vec3 got, Vec3 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace traffic_test
