// The autopilot on the straight test road: it finishes with every chance left, waits at the red
// line and goes at green, runs a yellow only when it can clear the line, indicates left before
// the left-turn check and stays clear of the lane volume on the centre line.
#include <algorithm>
#include <optional>

#include "autopilot_fixture.h"

namespace gameplay_test {
namespace {

constexpr double kTimeOut = 90;  // s of game time: the road takes about 35 s with one red light

// What one drive to the complete panel looked like, sampled every frame.
struct Drive {
  std::optional<double> completed;
  double red_from = -1, green_again = -1;  // signal 0
  float closest_while_red = 1e9f;          // m from the nose to signal 0's check, while red
  double stood_still = -1;                 // first time it stood still during the red
  double moved_after_stop = -1;
  float widest = 0;             // m, the car's largest distance from the lane's middle
  float nearest_centre = 1e9f;  // m, the middle of the car to the centre line, at the closest
  bool touched_lane = false;
  std::optional<float> indicator_on_at;  // m before the left-turn check it went on
  td::Indicator entering_left_turn = td::Indicator::off;
  td::Indicator after_left_turn = td::Indicator::off;
};

class AutopilotDrive : public AutopilotTest {
 protected:
  Drive drive() {
    Drive d;
    run_to(0.1);  // the signal controller has started
    autopilot(true);
    bool was_left = false, entered = false;
    d.completed = when(
        [&] {
          const double t = now();
          const bool red = !green(0);
          if (red && d.red_from < 0) d.red_from = t;
          if (!red && d.red_from >= 0 && d.green_again < 0) d.green_again = t;
          if (red && nose() < layout.check) {
            d.closest_while_red =
                std::min(d.closest_while_red, layout.check - kCheckDepth / 2 - nose());
            if (speed() < 0.2f && d.stood_still < 0) d.stood_still = t;
          }
          if (d.stood_still >= 0 && d.moved_after_stop < 0 && speed() > 1) d.moved_after_stop = t;
          const float x = local(vehicle().position()).x;
          d.widest = std::max(d.widest, std::fabs(x - kLaneX));
          d.nearest_centre = std::min(d.nearest_centre, x);
          d.touched_lane = d.touched_lane || signals().isLaneViolationActive;
          const bool left = car().settings.indicator == td::Indicator::left;
          const float near_face = layout.left_turn - kCheckDepth / 2;
          if (left && !was_left && !d.indicator_on_at) d.indicator_on_at = near_face - nose();
          was_left = left;
          if (!entered && nose() >= near_face) {
            entered = true;
            d.entering_left_turn = car().settings.indicator;
          }
          if (tail() > layout.left_turn + kCheckDepth / 2 + 5)
            d.after_left_turn = car().settings.indicator;
          return complete();
        },
        kTimeOut);
    return d;
  }
};

TEST_F(AutopilotDrive, ReachesTheFinishWithEveryChanceLeft) {
  play_road();
  const Drive d = drive();
  ASSERT_TRUE(d.completed) << "no complete panel; the car stood at " << nose() << " m";
  EXPECT_EQ(gp().totalChances, 20);
  EXPECT_EQ(signals().totalChances, 3);
  EXPECT_EQ(completions(), 1);
  EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
  // The level is over: the autopilot lets the car stand.
  const td::Vec3 at = vehicle().position();
  run_to(now() + 3);
  EXPECT_LT((vehicle().position() - at).length(), 0.5f);
}

TEST_F(AutopilotDrive, WaitsAtTheRedLineAndGoesAtGreen) {
  play_road();
  const Drive d = drive();
  ASSERT_TRUE(d.completed);
  ASSERT_GE(d.red_from, 0) << "the car never started the light cycle";
  ASSERT_GE(d.stood_still, 0) << "the car never stopped for the red light";
  EXPECT_GT(d.closest_while_red, 0.5f);  // its nose stayed short of the line
  EXPECT_LT(d.closest_while_red, 6.0f);  // and it drove up to it
  ASSERT_GE(d.green_again, 0);
  EXPECT_GE(d.moved_after_stop, d.green_again);
  EXPECT_LT(d.moved_after_stop, d.green_again + 1.5);
}

TEST_F(AutopilotDrive, IndicatesLeftThroughTheLeftTurnCheckOnly) {
  play_road();
  const Drive d = drive();
  ASSERT_TRUE(d.completed);
  ASSERT_TRUE(d.indicator_on_at);
  EXPECT_GE(*d.indicator_on_at, 30);
  EXPECT_LE(*d.indicator_on_at, 40);
  EXPECT_EQ(d.entering_left_turn, td::Indicator::left);
  EXPECT_EQ(d.after_left_turn, td::Indicator::off);
}

// From a start a little off the lane's middle, either way, the car settles into the lane
// without swinging over the centre line.
TEST_F(AutopilotDrive, StaysInItsLaneClearOfTheCentreLine) {
  for (float offset : {0.0f, 0.6f, -0.4f}) {  // m, + away from the centre line
    SCOPED_TRACE("starting " + std::to_string(offset) + " m off the lane's middle");
    play_road();
    vehicle().set_position(start().transform_point({kLaneX + offset, 0, 0}));
    const Drive d = drive();
    ASSERT_TRUE(d.completed);
    EXPECT_FALSE(d.touched_lane);
    EXPECT_GT(d.nearest_centre - kCarHalfWidth, kLaneVolumeWidth / 2);
  }
}

// A yellow starts as the car's nose enters the activation volume, `gap` metres before the line;
// at the level's 40 km/h the car is there in about gap / 10.5 s, and the yellow lasts 1 s.
struct YellowCase {
  float gap;
  bool stops;
};

const YellowCase kYellows[] = {
    {5, false},  // clears the line well inside the yellow
    {9, false},  // too close to stop: goes on, and still makes it
    {16, true},  // could not make it, can stop
    {28, true},
};

TEST_F(AutopilotDrive, RunsAYellowOnlyWhenItClearsTheLine) {
  for (const YellowCase& c : kYellows) {
    SCOPED_TRACE("yellow " + std::to_string(c.gap) + " m before the line");
    RoadLayout l;
    l.activate = l.check - c.gap;
    play_road(l);
    const Drive d = drive();
    ASSERT_TRUE(d.completed);
    EXPECT_EQ(d.stood_still >= 0, c.stops);
    EXPECT_EQ(signals().totalChances, 3);
  }
}

}  // namespace
}  // namespace gameplay_test
