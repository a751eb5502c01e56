// Rigid bodies on their own: drag, gravity, locks, kinematic bodies, teleports, sleep.
#include <cmath>

#include "physics/physics_fixture.h"

namespace td::test {
namespace {

constexpr float kDt = 0.02f;

// A lone body set moving, then left alone for `steps` steps. The expected velocity follows the
// documented rule, per step: v = v / (1 + drag * dt), then gravity adds g * dt.
struct FreeCase {
  const char* name;
  float drag;
  bool gravity;
  bool kinematic;
  Constraints locks;
  Vec3 start_velocity;
  int steps;
};

const FreeCase kFreeCases[] = {
    {"no drag keeps its speed", 0, false, false, {}, {10, 0, 0}, 50},
    {"drag 12 halts it", 12, false, false, {}, {41.7f, 0, 0}, 50},
    {"driving drag 0.01 barely slows it", 0.01f, false, false, {}, {20, 0, 5}, 100},
    {"gravity accelerates it", 0, true, false, {}, {0, 0, 0}, 50},
    {"drag and gravity settle at a terminal speed", 1, true, false, {}, {0, 0, 0}, 400},
    {"a frozen y position ignores gravity", 0, true, false, {false, true}, {3, 0, 0}, 50},
    {"frozen positions stop it dead",
     0,
     true,
     false,
     Constraints::freeze_position(),
     {3, 1, 2},
     10},
    {"a kinematic body neither falls nor coasts", 0, true, true, {}, {10, 0, 0}, 50},
};

TEST_F(PhysicsFixture, FreeBodiesFollowDragGravityAndLocks) {
  for (const FreeCase& c : kFreeCases) {
    SCOPED_TRACE(c.name);
    GameObject* o = box(c.name, {0, 100, 0}, {1, 1, 1});
    Rigidbody* rb = body(o, 5, c.kinematic, c.gravity);
    rb->settings.drag = c.drag;
    rb->settings.constraints = c.locks;
    steps(1);  // in the world, at rest
    rb->set_velocity(c.start_velocity);
    Vec3 start = o->position();
    steps(c.steps);

    Vec3 v = c.start_velocity;
    for (int i = 0; i < c.steps; ++i) {
      v = v * (1.0f / (1.0f + c.drag * kDt));
      if (c.gravity) v.y += -9.81f * kDt;
    }
    if (c.locks.freeze_position_x) v.x = 0;
    if (c.locks.freeze_position_y) v.y = 0;
    if (c.locks.freeze_position_z) v.z = 0;
    if (c.kinematic) v = {};
    Vec3 got = rb->velocity();
    EXPECT_NEAR(got.x, v.x, 1e-3f + std::fabs(v.x) * 1e-4f);
    EXPECT_NEAR(got.y, v.y, 1e-3f + std::fabs(v.y) * 1e-4f);
    EXPECT_NEAR(got.z, v.z, 1e-3f + std::fabs(v.z) * 1e-4f);
    if (c.kinematic || c.locks == Constraints::freeze_position()) {
      EXPECT_EQ(o->position(), start);
    }
    if (c.locks.freeze_position_y) {
      EXPECT_FLOAT_EQ(o->position().y, start.y);
    }
    engine.destroy(o);
  }
}

// Spin: frozen rotation axes hold still; free ones turn and angular drag slows them.
TEST_F(PhysicsFixture, RotationLocksAndAngularDrag) {
  struct Case {
    const char* name;
    Constraints locks;
    float angular_drag;
    bool turns;
  } cases[] = {
      {"free body turns", {}, 0, true},
      {"frozen rotation holds", Constraints::freeze_rotation(), 0, false},
      {"frozen everything holds", Constraints::freeze_all(), 0, false},
      {"angular drag slows the turn", {}, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = box(c.name, {0, 50, 0}, {1, 1, 1});
    Rigidbody* rb = body(o, 2, false, false);
    rb->settings.constraints = c.locks;
    rb->settings.angular_drag = c.angular_drag;
    steps(1);
    rb->set_angular_velocity({0, 3, 0});
    steps(25);
    float w = rb->angular_velocity().y;
    float turned = angle_degrees(o->rotation(), Quat::identity());
    if (c.turns) {
      EXPECT_GT(turned, 5.0f);
      float expected = 3.0f * std::pow(1.0f / (1.0f + c.angular_drag * kDt), 25.0f);
      EXPECT_NEAR(w, expected, 1e-3f);
    } else {
      EXPECT_FLOAT_EQ(w, 0);
      EXPECT_LT(turned, 1e-3f);
    }
    engine.destroy(o);
  }
}

TEST_F(PhysicsFixture, KinematicAndDynamicSwitchBothWays) {
  GameObject* o = box("Crate", {0, 10, 0}, {1, 1, 1});
  Rigidbody* rb = body(o, 1, true);
  steps(20);
  EXPECT_FLOAT_EQ(o->position().y, 10);  // kinematic: hangs

  rb->settings.is_kinematic = false;
  steps(20);
  EXPECT_LT(o->position().y, 9.5f);  // dynamic: falls
  EXPECT_LT(rb->velocity().y, -3.0f);

  rb->set_velocity({});
  rb->settings.is_kinematic = true;
  float y = o->position().y;
  steps(20);
  EXPECT_FLOAT_EQ(o->position().y, y);  // kinematic again: stops where it was
}

TEST_F(PhysicsFixture, TeleportKeepsVelocityAndMovesTheBody) {
  GameObject* o = box("Crate", {0, 10, 0}, {1, 1, 1});
  Rigidbody* rb = body(o, 1, false, false);
  steps(1);
  rb->set_velocity({4, 0, 0});
  steps(5);
  o->set_position({100, 20, 0});
  steps(1);
  EXPECT_NEAR(o->position().x, 100 + 4 * kDt, 1e-3f);
  EXPECT_NEAR(o->position().y, 20, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 4, 1e-4f);
}

TEST_F(PhysicsFixture, KinematicMoverPushesAndPlacementTeleports) {
  ground();
  GameObject* pusher = box("Pusher", {0, 0.5f, 0}, {1, 1, 1});
  body(pusher, 1, true);
  GameObject* crate = box("Crate", {1.6f, 0.5f, 0}, {1, 1, 1});
  Rigidbody* crate_rb = body(crate, 1);
  steps(5);
  // Moved by code a little each step: a motion, so the crate is pushed along.
  for (int i = 0; i < 50; ++i) {
    pusher->set_position(pusher->position() + Vec3{0.05f, 0, 0});
    steps(1);
  }
  EXPECT_GT(crate->position().x, 2.5f);
  EXPECT_GT(crate_rb->velocity().x + (crate->position().x - 1.6f), 0.5f);
  // A jump far away is a teleport: the body is there after the step, and nothing is flung.
  pusher->set_position({50, 0.5f, 0});
  steps(1);
  EXPECT_NEAR(pusher->position().x, 50, 1e-5f);
  EXPECT_LT(crate_rb->velocity().length(), 5.0f);
}

TEST_F(PhysicsFixture, MovePositionOnKinematicArrivesAfterTheStep) {
  GameObject* o = box("Lift", {0, 0, 0}, {1, 1, 1});
  Rigidbody* rb = body(o, 1, true);
  steps(1);
  rb->move_position({0, 0.5f, 0});
  EXPECT_FLOAT_EQ(o->position().y, 0);  // not yet
  steps(1);
  EXPECT_FLOAT_EQ(o->position().y, 0.5f);
}

TEST_F(PhysicsFixture, RestingBodySleepsAndWakesOnDemand) {
  ground();
  GameObject* o = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  Rigidbody* rb = body(o, 1);
  steps(200);
  EXPECT_TRUE(rb->is_sleeping());
  rb->add_force({0, 0, 500}, ForceMode::force);
  EXPECT_FALSE(rb->is_sleeping());
  steps(1);
  EXPECT_GT(rb->velocity().z, 1.0f);
}

TEST_F(PhysicsFixture, ForceModesScaleWithMassAsDocumented) {
  struct Case {
    const char* name;
    ForceMode mode;
    float mass;
    float expected_dv;  // after one step, for a push of 10 along x
  } cases[] = {
      {"force spreads over the step", ForceMode::force, 2, 10 / 2.0f * kDt},
      {"acceleration ignores mass", ForceMode::acceleration, 2, 10 * kDt},
      {"impulse divides by mass", ForceMode::impulse, 4, 10 / 4.0f},
      {"velocity change is direct", ForceMode::velocity_change, 4, 10},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = box(c.name, {x += 5, 30, 0}, {1, 1, 1});
    Rigidbody* rb = body(o, c.mass, false, false);
    steps(1);
    rb->add_force({10, 0, 0}, c.mode);
    steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expected_dv, 1e-4f);
    engine.destroy(o);
  }
}

}  // namespace
}  // namespace td::test

namespace td::test {
namespace {

// Code moves the body, then pushes at its (new) centre in the same frame: a straight push.
TEST_F(PhysicsFixture, PushRightAfterATeleportActsWhereTheBodyNowIs) {
  GameObject* o = box("Crate", {0, 10, 0}, {1, 1, 1});
  Rigidbody* rb = body(o, 1, false, false);
  steps(1);
  o->set_position({100, 10, -40});
  EXPECT_NEAR(rb->world_center_of_mass().x, 100, 1e-4f);
  rb->add_force_at_position({0, 0, 50}, {100, 10, -40});
  steps(1);
  EXPECT_LT(rb->angular_velocity().length(), 1e-4f);
  EXPECT_NEAR(rb->velocity().z, 50 * kDt, 1e-4f);
}

}  // namespace
}  // namespace td::test

namespace td::test {
namespace {

TEST_F(PhysicsFixture, ReactivatedBodyStartsAtRestWhereItWasPut) {
  GameObject* o = box("Car", {0, 10, 0}, {1, 1, 1});
  Rigidbody* rb = body(o, 1, false, false);
  steps(1);
  rb->set_velocity({20, 0, 0});
  steps(5);
  o->set_active(false);
  o->set_position({-50, 10, 0});
  steps(5);
  EXPECT_EQ(o->position(), Vec3(-50, 10, 0));  // out of the world: nothing moves it
  o->set_active(true);
  steps(5);
  EXPECT_EQ(o->position(), Vec3(-50, 10, 0));
  EXPECT_EQ(rb->velocity(), Vec3{});
}

}  // namespace
}  // namespace td::test
