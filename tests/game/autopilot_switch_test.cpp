// Switching the autopilot: a level without a demo route (said once, the car left alone), a car
// whose own computer driver has a route (the race: that driver goes), a pause, an opening or
// the hold drag on the way, and switching off mid-drive.
#include <algorithm>

#include "autopilot_fixture.h"

namespace gameplay_test {
namespace {

class AutopilotSwitch : public AutopilotTest {
 protected:
  size_t no_route_lines() const {
    const auto lines = trace.of("log");
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const json& e) {
      return e["msg"].get<std::string>().find("has no DemoRoute") != std::string::npos;
    }));
  }
};

TEST_F(AutopilotSwitch, ALevelWithoutARouteSaysSoOnceAndLeavesTheCar) {
  play(1);
  level_root().find_child("DemoRoute")->set_name("Unused");
  run_to(0.5);
  const td::Vec3 at = vehicle().position();
  for (bool on : {true, false, true}) {
    autopilot(on);
    run_to(now() + 2);
  }
  EXPECT_EQ(no_route_lines(), 1u);
  EXPECT_EQ(car().inputs(), td::DriveInputs{});
  EXPECT_LT((vehicle().position() - at).length(), 0.2f);
  auto* driver = vehicle().get_component<td::AICarController>();
  EXPECT_TRUE(driver == nullptr || !driver->enabled());
}

TEST_F(AutopilotSwitch, WithoutARouteTheCarsOwnDriverTakesItsRoute) {
  play(1);
  level_root().find_child("DemoRoute")->set_name("Unused");
  auto* own = vehicle().get_component<td::AICarController>();
  if (!own) own = vehicle().add_component<td::AICarController>();
  own->set_enabled(false);
  own->settings.waypoints.clear();
  const td::Vec3 start_at = start().position();
  own->settings.points = {start_at, start().transform_point({0, 0, 100})};
  own->settings.loop = false;
  run_to(0.5);
  autopilot(true);
  EXPECT_TRUE(own->enabled());
  EXPECT_EQ(own->settings.points.size(), 2u);  // left as the level set it
  run_to(5);
  EXPECT_GT(local(vehicle().position()).z, 10);
  EXPECT_EQ(no_route_lines(), 0u);
  autopilot(false);
  EXPECT_FALSE(own->enabled());
}

// What holds the car on the way: the pause (its panel is up 3.5 s after the press), an
// opening (the driving camera off), and the level's hold drag.
struct Hold {
  const char* what;
  void (*hold)(GamePlay&, td::Rigidbody&);
  void (*let_go)(GamePlay&, td::Rigidbody&);
};
const Hold kHolds[] = {
    {"pause", [](GamePlay& g, td::Rigidbody&) { g.Pause_Pane(); },
     [](GamePlay& g, td::Rigidbody&) { g.Resume_(); }},
    {"opening", [](GamePlay& g, td::Rigidbody&) { g.Gameplay_Camera->set_enabled(false); },
     [](GamePlay& g, td::Rigidbody&) { g.Gameplay_Camera->set_enabled(true); }},
    {"drag", [](GamePlay&, td::Rigidbody& b) { b.settings.drag = 12; },
     [](GamePlay&, td::Rigidbody& b) { b.settings.drag = 0.01f; }},
};

TEST_F(AutopilotSwitch, WaitsWhileTheLevelHoldsTheCarAndThenGoesOn) {
  for (const Hold& h : kHolds) {
    SCOPED_TRACE(h.what);
    play_road();
    autopilot(true);
    run_to(2);
    ASSERT_GT(speed(), 3);
    h.hold(gp(), body());
    run_to(8);
    const float held_at = nose();
    EXPECT_LT(speed(), 0.2f);
    EXPECT_EQ(car().inputs().throttle, 0);
    run_to(10);
    EXPECT_NEAR(nose(), held_at, 0.2f);
    h.let_go(gp(), body());
    run_to(13);
    EXPECT_GT(nose(), held_at + 10);
  }
}

TEST_F(AutopilotSwitch, SwitchedOffMidDriveItLetsGoAndGivesTheDriverBack) {
  play_road();
  run_to(0.5);
  autopilot(true);
  auto* driver = vehicle().get_component<td::AICarController>();
  ASSERT_NE(driver, nullptr);
  ASSERT_TRUE(when([&] { return car().settings.indicator == td::Indicator::left; }, 60));
  autopilot(false);
  EXPECT_FALSE(driver->enabled());
  EXPECT_TRUE(driver->settings.points.empty());
  EXPECT_EQ(car().inputs(), td::DriveInputs{});
  EXPECT_EQ(car().settings.indicator, td::Indicator::off);
}

}  // namespace
}  // namespace gameplay_test
