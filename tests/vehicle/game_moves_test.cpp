// The moves the game makes on a running car: stop it dead, hold its tilt, put it back where it
// was. Each starts from the same car cruising at about 60 km/h.
#include "vehicle/vehicle_fixture.h"

namespace td::test {
namespace {

struct Snapshot {
  Vec3 position;
  Quat rotation;
  Vec3 velocity;
};

struct MoveCase {
  const char* name;
  // Done to the cruising car; gets a snapshot taken a second before.
  std::function<void(CarController&, const Snapshot& earlier)> act;
  // Checked two seconds later against the snapshot at the moment of the act.
  std::function<void(CarController&, const Snapshot& at_act, const Snapshot& earlier)> check;
};

Snapshot snap(CarController& c) {
  return {c.game_object().position(), c.game_object().rotation(), c.rigidbody()->velocity()};
}

const MoveCase kMoves[] = {
    {"a fail volume makes it kinematic: it stops where it is",
     [](CarController& c, const Snapshot&) { c.rigidbody()->settings.is_kinematic = true; },
     [](CarController& c, const Snapshot& at, const Snapshot&) {
       EXPECT_EQ(c.game_object().position(), at.position);
       EXPECT_LT(c.rigidbody()->velocity().length(), 1e-4f);
     }},
    {"a finished race car: zero velocity, then kinematic",
     [](CarController& c, const Snapshot&) {
       c.rigidbody()->set_velocity({});
       c.rigidbody()->set_angular_velocity({});
       c.rigidbody()->settings.is_kinematic = true;
     },
     [](CarController& c, const Snapshot& at, const Snapshot&) {
       EXPECT_LT(distance(c.game_object().position(), at.position), 1e-4f);
     }},
    {"rewind: back to an earlier pose with its velocity",
     [](CarController& c, const Snapshot& earlier) {
       c.game_object().set_position(earlier.position);
       c.game_object().set_rotation(earlier.rotation);
       c.rigidbody()->settings.is_kinematic = false;
       c.rigidbody()->set_velocity(earlier.velocity);
       c.rigidbody()->set_angular_velocity({});
     },
     [](CarController&, const Snapshot& at, const Snapshot& earlier) {
       // Just after the act it was back there, moving as it moved then.
       EXPECT_LT(distance(at.position, earlier.position), earlier.velocity.length() * 0.04f);
       EXPECT_LT(distance(at.velocity, earlier.velocity), 0.5f);
     }},
    {"a freeze volume: tilt levelled and every rotation held, steering or not",
     [](CarController& c, const Snapshot&) {
       Vec3 e = c.game_object().euler_angles();
       c.game_object().set_euler_angles({0, e.y, e.z});
       c.rigidbody()->settings.constraints = Constraints::freeze_rotation();
       c.set_inputs({0.5f, 0, 1, 0});
     },
     [](CarController& c, const Snapshot& at, const Snapshot&) {
       EXPECT_LT(angle_degrees(c.game_object().rotation(), at.rotation), 1.0f);
       EXPECT_LT(c.rigidbody()->angular_velocity().length(), 1e-4f);
       // Leaving it frees everything: the steering turns the car again.
       c.rigidbody()->settings.constraints = Constraints::none();
     }},
};

TEST_F(VehicleFixture, GameMovesOnARunningCar) {
  for (const MoveCase& m : kMoves) {
    SCOPED_TRACE(m.name);
    CarController* c = car(m.name, {0, 0, 0});
    c->set_inputs({0.8f, 0, 0, 0});
    run(5);
    Snapshot earlier = snap(*c);
    run(1);
    ASSERT_GT(c->speed(), 40);
    m.act(*c, earlier);
    engine.frame(1.0 / 60.0);  // the physics step that takes the change up
    Snapshot at = snap(*c);
    run(2);
    m.check(*c, at, earlier);
    engine.destroy(&c->game_object());
    run(0.05);
  }
}

TEST_F(VehicleFixture, FreedRotationTurnsAgain) {
  CarController* c = car("Car", {0, 0, 0});
  c->rigidbody()->settings.constraints = Constraints::freeze_rotation();
  c->set_inputs({0.5f, 0, 1, 0});
  run(2);
  EXPECT_LT(angle_degrees(c->game_object().rotation(), Quat::identity()), 0.5f);
  c->rigidbody()->settings.constraints = Constraints::none();
  run(2);
  EXPECT_GT(angle_degrees(c->game_object().rotation(), Quat::identity()), 20.0f);
}

}  // namespace
}  // namespace td::test
