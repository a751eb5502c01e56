/*
 * Checks the part lists that make up the built-in models, then how a live state changes a part's
 * glow and rotation. Parts are found by their role, not by their place in the list, so most checks
 * survive a reordering. Lighting and steering go through pose_part, which takes a part and a look
 * and returns the posed result.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/model.h"

namespace td {
namespace {

int count(const Model& m, PartRole r) {
  return static_cast<int>(
      std::count_if(m.begin(), m.end(), [&](const Part& p) { return p.role == r; }));
}

TEST(ModelTest, EveryModelBuildsAndStandsOnTheGround) {
  for (const char* name :
       {"car", "traffic_signal", "street_lamp", "tree", "hurdle", "pedestrian"}) {
    auto m = build_model(name, 2, Vec3::one());
    ASSERT_TRUE(m) << name;
    ASSERT_FALSE(m->empty()) << name;
    float lowest = 1e9f;
    for (const Part& p : *m)
      for (int c = 0; c < 8; ++c) {
        // The three low bits of c pick the sign on each axis, so c from 0 to 7 visits all eight
        // corners. For c = 5, binary 101, the corner is at +x, -y, +z.
        Vec3 corner{(c & 1 ? 0.5f : -0.5f) * p.size.x, (c & 2 ? 0.5f : -0.5f) * p.size.y,
                    (c & 4 ? 0.5f : -0.5f) * p.size.z};
        // The corner is rotated about the part's own centre before the part's position is added,
        // so tilted parts are measured at their true lowest point.
        lowest = std::min(lowest, (p.position + p.rotation * corner).y);
      }
    EXPECT_NEAR(lowest, 0, 0.08f) << name << " floats or sinks";
  }
  EXPECT_FALSE(build_model("spaceship", 0, Vec3::one()));
}

TEST(ModelTest, ACarHasFourWheelsLampsAndIndicatorsOnBothSides) {
  Model car = *build_model("car", 0, Vec3::one());
  // At least one rather than exactly one, because a wheel is made of several parts, such as tyre
  // and hub, sharing a role.
  for (PartRole r : {PartRole::wheel_front_left, PartRole::wheel_front_right,
                     PartRole::wheel_rear_left, PartRole::wheel_rear_right})
    EXPECT_GE(count(car, r), 1);
  EXPECT_EQ(count(car, PartRole::brake_lamp), 2);
  EXPECT_EQ(count(car, PartRole::indicator_left), 2);
  EXPECT_EQ(count(car, PartRole::indicator_right), 2);
  for (const Part& p : car) {
    if (p.role == PartRole::indicator_left) {
      EXPECT_LT(p.position.x, 0);
    }
  }
}

TEST(ModelTest, BuildingFollowsItsBlockAndVariantsChangeColour) {
  // The block's size goes straight to the first part, so that part has to stay at the front of the
  // list.
  Model b = *build_model("building", 0, {20, 12, 16});
  EXPECT_EQ(b[0].size, (Vec3{20, 12, 16}));
  EXPECT_NE(build_model("car", 0, {})->front().color, build_model("car", 1, {})->front().color);
  EXPECT_NE(build_model("tree", 0, {})->size(), build_model("tree", 2, {})->size())
      << "one to three crowns";
}

// What each live state lights and turns.
TEST(ModelTest, LiveLookLightsLampsAndTurnsWheels) {
  Model car = *build_model("car", 0, Vec3::one());
  Model signal = *build_model("traffic_signal", 0, Vec3::one());
  // Takes the first part with the role. The -1 for a missing role counts as unlit, but each role
  // expected dark below is also expected lit in another case, so a missing lamp still fails.
  auto glow_of = [](const Model& m, PartRole role, const LiveLook& look) {
    for (const Part& p : m)
      if (p.role == role) return pose_part(p, look).glow;
    return -1.0f;
  };
  // The default look has no brake or indicator on, and its signal shows red, as the cases for the
  // idle signal expect.
  LiveLook idle;
  LiveLook braking;
  braking.braking = true;
  LiveLook left;
  left.indicator_left = true;
  LiveLook hazard;
  hazard.indicator_left = hazard.indicator_right = true;
  LiveLook green;
  green.signal = SignalLamp::green;
  LiveLook amber;
  amber.signal = SignalLamp::amber;
  struct Case {
    const Model* model;
    PartRole role;
    const LiveLook* look;
    bool lit;
  } cases[] = {
      {&car, PartRole::brake_lamp, &idle, false},
      {&car, PartRole::brake_lamp, &braking, true},
      {&car, PartRole::indicator_left, &left, true},
      {&car, PartRole::indicator_right, &left, false},
      {&car, PartRole::indicator_right, &hazard, true},
      {&signal, PartRole::lamp_red, &idle, true},
      {&signal, PartRole::lamp_green, &idle, false},
      {&signal, PartRole::lamp_green, &green, true},
      {&signal, PartRole::lamp_red, &green, false},
      {&signal, PartRole::lamp_amber, &amber, true},
  };
  for (const Case& c : cases) {
    float glow = glow_of(*c.model, c.role, *c.look);
    // Lit means a glow of at least 0.99; anything dimmer counts as off, so an unlit lamp may keep
    // a faint glow.
    EXPECT_EQ(glow >= 0.99f, c.lit) << "role " << static_cast<int>(c.role) << " glow " << glow;
  }

  LiveLook turning;
  turning.steer = 0.5f;
  // The spin is set along with the steering to show that it does not disturb the angle: turning a
  // wheel about its axle leaves the axle's direction alone.
  turning.wheel_spin = 1.0f;
  for (const Part& p : car) {
    if (p.mesh != Primitive::cylinder) continue;  // tyres and hubs turn about their axis
    if (p.role != PartRole::wheel_front_left && p.role != PartRole::wheel_rear_left) continue;
    Quat r = pose_part(p, turning).rotation;
    Vec3 axle = r * Vec3::up();  // a cylinder's axis
    // An axle has no front or back end, so it is flipped to point along +x before its angle is
    // taken. A front axle of about (0.88, 0, -0.48) then gives atan2(0.48, 0.88), which is 0.5,
    // the steer that was set.
    if (axle.x < 0) axle = -axle;
    bool front = p.role == PartRole::wheel_front_left;
    EXPECT_NEAR(std::atan2(-axle.z, axle.x), front ? 0.5f : 0.0f, 1e-3)
        << "only the front axle steers";
  }
}

}  // namespace
}  // namespace td
