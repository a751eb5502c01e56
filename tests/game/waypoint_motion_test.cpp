// The movement rules on their own: the critically damped approach and the 2D turn.
#include "game/traffic/mover_motion.h"

#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

namespace traffic_test {
namespace {

using game::smooth_damp;
using td::Vec3;

// smooth_damp returns the new position and updates v through the reference. With a rate of 2 / 1
// s, the step term is (0 + 2 * -10) * 0.02 = -0.4, so the remaining offset is -10.4 * e and the
// new velocity 2 * 0.4 * e.
TEST(WaypointMotion, SmoothDampOneStepFromRest) {
  // Smoothing time 1 s, 0.02 s step: x = 0.04, e = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
  const double e = 1 / (1 + 0.04 + 0.48 * 0.0016 + 0.235 * 0.000064);
  Vec3 v;
  const Vec3 p = smooth_damp({0, 0, 0}, {10, 0, 0}, v, 1, 0.02f);
  EXPECT_NEAR(p.x, 10 - 10.4 * e, 1e-5);
  EXPECT_NEAR(v.x, 0.8 * e, 1e-5);
  EXPECT_EQ(p.y, 0);
}

TEST(WaypointMotion, SmoothDampNeverPassesTheTarget) {
  struct Case {
    const char* what;
    Vec3 from, velocity;
    float smooth_time;
  };
  const Case cases[] = {
      {"fast toward it", {0, 0, 0}, {500, 0, 0}, 1},
      {"tiny smoothing time", {0, 0, 0}, {0, 0, 0}, 0},
      {"from the far side", {20, 0, 0}, {-900, 0, 0}, 0.5f},
  };
  const Vec3 target{10, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec3 v = c.velocity;
    Vec3 p = c.from;
    for (int i = 0; i < 50; ++i) {
      const Vec3 before = p;
      p = smooth_damp(p, target, v, c.smooth_time, 0.02f);
      // The product turns positive only if p lies beyond the target as seen from before: 0 to 4
      // gives 10 * -6, 0 to 11 would give 10 * 1. A NaN from the zero smoothing time fails here
      // too.
      EXPECT_LE(td::dot(target - before, p - target), 0) << i;
    }
    EXPECT_NEAR(p.x, 10, 0.01f);
  }
  // Passing it lands on it with the velocity gone.
  Vec3 v{1000, 0, 0};
  // Unclamped, this step would end near x = 28. Exact equality holds because the target itself is
  // returned.
  EXPECT_EQ(smooth_damp({9, 0, 0}, target, v, 1, 0.02f), target);
  EXPECT_EQ(v, Vec3::zero());
}

TEST(WaypointMotion, SmoothLookAt2DTurnsAboutOwnZByTheShorterWay) {
  struct Case {
    const char* what;
    // Smoothing times the 0.02 s step is the share of the turn made: 50 gives 1, 25 gives 0.5 and
    // so 45 of 90 degrees.
    td::Vec2 target;
    float smoothing;
    float turned;  // degrees about z
  };
  const Case cases[] = {
      {"left, all the way", {0, 1}, 50, 90},
      {"left, half of it", {0, 1}, 25, 45},
      {"behind and below: the short way", {-1, -1}, 50, -135},
      {"straight behind is +180", {-1, 0}, 50, 180},
      {"ahead: no turn", {3, 0}, 50, 0},
  };
  td::Engine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    td::GameObject* o = engine.create_object("Sprite");
    game::smooth_look_at_2d(*o, c.target, c.smoothing, 0.02f);
    const Vec3 right = o->right();
    const float deg = std::atan2(right.y, right.x) * td::kRadToDeg;
    EXPECT_NEAR(std::fabs(deg), std::fabs(c.turned), 1e-3);
    // A half turn may come out of atan2 as +180 or -180 by rounding, so there only the size is
    // compared.
    if (std::fabs(c.turned) < 179) {
      EXPECT_NEAR(deg, c.turned, 1e-3);
    }
  }
}

TEST(WaypointMotion, AngleWithANullDirectionIsZero) {
  EXPECT_EQ(game::unsigned_angle_degrees({0, 0, 0}, {1, 0, 0}), 0);
  EXPECT_NEAR(game::unsigned_angle_degrees({0, 2, 0}, {1, 0, 0}), 90, 1e-4);
  EXPECT_NEAR(game::unsigned_angle_degrees({-1, 0, 0}, {1, 0, 0}), 180, 1e-4);
}

}  // namespace
}  // namespace traffic_test
