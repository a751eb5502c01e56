// The chase camera and the kit's process-wide mobile control mode.
#include <cstring>

#include "platform/vehicle/mobile_controls.h"
#include "vehicle/vehicle_fixture.h"

namespace td::test {
namespace {

TEST_F(VehicleFixture, ChaseCameraSettlesBehindAndAboveTheActiveCar) {
  CarController* c = car("Player", {0, 0, 0}, 90);  // facing +x
  GameObject* cam = engine.create_object("Camera");
  auto* chase = cam->add_component<ChaseCamera>();
  chase->settings.distance = 12.17f;
  chase->settings.height = 3;
  engine.frame(1.0 / 60.0);
  EXPECT_EQ(chase->following(), &c->game_object());
  // The first frame snaps into place.
  EXPECT_NEAR(cam->position().x, c->game_object().position().x - 12.17f, 1e-3f);
  EXPECT_NEAR(cam->position().y, c->game_object().position().y + 3, 1e-3f);
  c->set_inputs({1, 0, 0.3f, 0});
  run(4);
  // Halted the game's way, then given a moment to catch up.
  c->set_inputs({});
  c->rigidbody()->settings.drag = 12;
  run(3);
  Vec3 want = chase->wanted_position();
  EXPECT_LT(distance(cam->position(), want), 0.5f);
  // And it looks at the car.
  Vec3 to_car = (c->game_object().position() - cam->position()).normalized();
  EXPECT_GT(dot(cam->forward(), to_car), 0.95f);
}

TEST_F(VehicleFixture, ChaseCameraPrefersItsTargetAndSwitchesWithoutDrifting) {
  CarController* a = car("Player", {0, 0, 0});
  CarController* b = car("Other", {50, 0, 0}, 0, "Car");
  GameObject* cam = engine.create_object("Camera");
  auto* chase = cam->add_component<ChaseCamera>();
  run(0.1);
  EXPECT_EQ(chase->following(), &a->game_object());
  chase->settings.target = &b->game_object();
  run(1.0 / 60.0);
  EXPECT_EQ(chase->following(), &b->game_object());
  EXPECT_NEAR(cam->position().x, 50, 0.05f);  // a new target is taken at once
}

// A wall behind the car: the camera stands in front of it rather than inside it, and goes back
// to its distance once the car has driven away from the wall. A passing body does not move it.
TEST_F(VehicleFixture, ChaseCameraComesInFrontOfAWallButNotOfACar) {
  CarController* c = car("Player", {0, 0, 0});  // facing +z; the camera wants z = -6
  GameObject* wall = engine.create_object("Wall");
  wall->set_position({0, 2, -3});
  wall->add_component<BoxCollider>()->settings.size = {20, 4, 0.5f};
  GameObject* cam = engine.create_object("Camera");
  auto* chase = cam->add_component<ChaseCamera>();
  engine.frame(1.0 / 60.0);
  EXPECT_GT(cam->position().z, -2.75f) << "the camera is in or behind the wall";
  EXPECT_LT(cam->position().z, 0);
  c->set_inputs({1, 0, 0, 0});
  run(3);
  c->set_inputs({});
  c->rigidbody()->settings.drag = 12;
  run(3);
  EXPECT_GT(c->game_object().position().z, 10);
  EXPECT_LT(distance(cam->position(), chase->wanted_position()), 0.5f);

  // A moving body between them (a lorry crossing) is seen past, not dodged.
  const Vec3 before = cam->position();
  GameObject* lorry = engine.create_object("Lorry");
  lorry->set_position((before + c->game_object().position()) * 0.5f);
  lorry->add_component<BoxCollider>()->settings.size = {8, 6, 1};
  lorry->add_component<Rigidbody>()->settings.is_kinematic = true;
  ASSERT_TRUE(world.raycast(c->game_object().position() + Vec3::up(),
                            (before - c->game_object().position() - Vec3::up()).normalized(), 20,
                            QueryFilter{&c->game_object()}))
      << "the lorry is not in the way";
  run(1.0 / 60.0);
  EXPECT_LT(distance(cam->position(), before), 0.2f);
}

// The scheme belongs to the engine: it survives scene loads, a new engine starts on the wheel,
// and only a real change reaches the trace.
TEST(MobileControls, ModeIsPerEngineAndItsChangesAreTraced) {
  struct Sink : TraceSink {
    std::vector<std::string> modes;
    void write(const nlohmann::json& ev) override {
      if (ev["ev"] == "control") modes.push_back(ev["mode"]);
    }
  } sink;
  Engine engine;
  engine.set_trace(&sink);
  EXPECT_EQ(mobile_control_mode(engine), MobileControlMode::steering_wheel);
  set_mobile_control_mode(engine, MobileControlMode::tilt);
  set_mobile_control_mode(engine, MobileControlMode::tilt);
  set_mobile_control_mode(engine, MobileControlMode::touch_buttons);
  EXPECT_EQ(mobile_control_mode(engine), MobileControlMode::touch_buttons);
  EXPECT_EQ(sink.modes, (std::vector<std::string>{"tilt", "touch_buttons"}));

  Engine other;
  EXPECT_EQ(mobile_control_mode(other), MobileControlMode::steering_wheel);
}

// Same inputs, same frames: the same car positions, bit for bit.
uint64_t drive_and_hash() {
  Engine engine;
  physics(engine);
  GameObject* g = engine.create_object("Ground");
  g->set_position({0, -0.5f, 0});
  g->add_component<BoxCollider>()->settings.size = {2000, 1, 2000};
  GameObject* o = engine.create_object("Player");
  o->set_tag("Player");
  o->add_component<Rigidbody>()->settings.mass = 1200;
  o->add_component<BoxCollider>()->settings.size = {1.8f, 0.9f, 4.2f};
  o->get_component<BoxCollider>()->settings.center = {0, 0.85f, 0};
  auto* c = o->add_component<CarController>();
  uint64_t h = 1469598103934665603ull;
  for (int f = 0; f < 600; ++f) {
    float t = f / 60.0f;
    c->set_inputs({1, t > 6 ? 1.0f : 0, std::sin(t), t > 8 ? 1.0f : 0});
    engine.frame(1.0 / 60.0);
    Vec3 p = o->position();
    for (float v : {p.x, p.y, p.z}) {
      uint32_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
    }
  }
  return h;
}

TEST(CarDeterminism, SameInputsGiveTheSameTrajectory) {
  EXPECT_EQ(drive_and_hash(), drive_and_hash());
}

}  // namespace
}  // namespace td::test
