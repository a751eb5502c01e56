// The player car model: it drives, stops, turns and respects drag and the kinematic flag.
#include "platform/vehicle/vehicle_kit.h"
#include "vehicle/vehicle_fixture.h"

namespace td::test {
namespace {

// What a run records, frame by frame.
struct Trace {
  // Highest `speed()` seen during the maneuver itself; frames spent settling or launching are not
  // sampled.
  float top_kmh = 0;
  // Largest angle between the car's up axis and the world's, from `roll_degrees`, so pitching
  // counts as well as leaning sideways.
  float max_tilt = 0;
  float end_kmh = 0;
  Vec3 end_position;
  float end_yaw = 0;  // degrees, + to the right
  // Time of the first frame under 0.5 km/h, or -1 if that never happened. From a standstill the
  // first slow frame sets it, so it only tells something in a case with a launch.
  float seconds_to_stop = -1;
};

// A maneuver on flat ground from a standstill (or from `launch_kmh` reached at full throttle).
struct DriveCase {
  const char* name;
  float maxspeed;
  // Zero skips the launch, and the maneuver starts from the settled car.
  float launch_kmh;
  // In order: throttle, brake, steer, and a fourth input that stays 0 throughout these tests.
  DriveInputs inputs;
  double seconds;
  // Runs after settling and launch but before the inputs are set; may be null.
  std::function<void(CarController&)> tweak;
  // Called without a null test, so every row must supply one.
  std::function<void(const Trace&)> check;
};

const DriveCase kDriveCases[] = {
    {"full throttle reaches and holds top speed",
     100,
     0,
     {1, 0, 0, 0},
     30,
     nullptr,
     [](const Trace& t) {
       // The lower bound is read at the end and the upper one over the whole run, so an overshoot
       // past the cap fails even if the speed settles later.
       EXPECT_GT(t.end_kmh, 95);
       EXPECT_LT(t.top_kmh, 102);
     }},
    {"it pulls away briskly",
     150,
     0,
     {1, 0, 0, 0},
     5,
     nullptr,
     [](const Trace& t) {
       EXPECT_GT(t.end_kmh, 40);
       EXPECT_LT(t.end_kmh, 90);
     }},
    {"hard braking stops it straight",
     150,
     80,
     {0, 1, 0, 0},
     5,
     nullptr,
     [](const Trace& t) {
       // Rules out the -1 of a car that never stopped, which would otherwise pass the upper bound
       // below.
       EXPECT_GE(t.seconds_to_stop, 0);
       EXPECT_LT(t.seconds_to_stop, 3.5);
       // The launch ends by putting x back to 0, so this is the sideways drift under braking
       // alone.
       EXPECT_NEAR(t.end_position.x, 0, 0.5f);
     }},
    {"positive steer turns right and stays upright",
     150,
     0,
     {0.6f, 0, 1, 0},
     4,
     nullptr,
     [](const Trace& t) {
       // The car starts with its nose along +z, which puts +x on its right.
       EXPECT_GT(t.end_position.x, 3);
       EXPECT_LT(t.max_tilt, 12);
     }},
    {"negative steer turns left",
     150,
     0,
     {0.6f, 0, -1, 0},
     4,
     nullptr,
     [](const Trace& t) { EXPECT_LT(t.end_position.x, -3); }},
    {"a fast sweeping bend keeps it on its wheels",
     150,
     90,
     {1, 0, 0.5f, 0},
     4,
     nullptr,
     [](const Trace& t) { EXPECT_LT(t.max_tilt, 15); }},
    {"negative throttle backs up slowly",
     150,
     0,
     {-1, 0, 0, 0},
     10,
     nullptr,
     [](const Trace& t) {
       // Backing up from the origin runs towards -z.
       EXPECT_LT(t.end_position.z, -5);
       EXPECT_LT(t.top_kmh, 32);
     }},
    {"holding the brake at a standstill backs up",
     150,
     0,
     {0, 1, 0, 0},
     4,
     nullptr,
     [](const Trace& t) { EXPECT_LT(t.end_position.z, -1); }},
    {"engine off: throttle does nothing",
     150,
     0,
     {1, 0, 0, 0},
     3,
     [](CarController& c) { c.settings.engineRunning = false; },
     [](const Trace& t) { EXPECT_LT(t.top_kmh, 0.5f); }},
    {"no control: inputs are ignored",
     150,
     0,
     {1, 0, 1, 0},
     3,
     [](CarController& c) { c.settings.canControl = false; },
     [](const Trace& t) { EXPECT_LT(t.top_kmh, 0.5f); }},
    {"off the throttle it coasts down",
     150,
     60,
     {0, 0, 0, 0},
     10,
     nullptr,
     [](const Trace& t) {
       // Ten seconds on from 60 km/h, the two bounds demand a real loss of speed but not a halt.
       EXPECT_LT(t.end_kmh, 45);
       EXPECT_GT(t.end_kmh, 5);
     }},
    {"more torque pulls harder",
     150,
     0,
     {1, 0, 0, 0},
     3,
     [](CarController& c) { c.settings.maxEngineTorque = 2500; },
     [](const Trace& t) { EXPECT_GT(t.end_kmh, 35); }},
};

TEST_F(VehicleFixture, CarDrivesStopsAndTurnsOnAFlatRoad) {
  for (const DriveCase& c : kDriveCases) {
    SCOPED_TRACE(c.name);
    // `this->` is needed because the local variable hides the fixture's `car` method.
    CarController* car = this->car(c.name, {0, 0, 0});
    car->settings.maxspeed = c.maxspeed;
    GameObject& o = car->game_object();
    run(0.5);  // settle on the springs
    if (c.launch_kmh > 0) {
      car->set_inputs({1, 0, 0, 0});
      // Gives up after 3000 frames, or 50 s, so a car that can't reach the launch speed fails the
      // assert below instead of hanging the test.
      for (int i = 0; i < 3000 && car->speed() < c.launch_kmh; ++i) engine.frame(1.0 / 60.0);
      ASSERT_GE(car->speed(), c.launch_kmh);
      // Keeping y leaves the car at its settled ride height, while x and z return to 0 so that
      // `end_position` reads as the distance covered in the maneuver.
      o.set_position({0, o.position().y, 0});  // measure from here
    }
    if (c.tweak) c.tweak(*car);
    car->set_inputs(c.inputs);
    Trace t;
    double elapsed = 0;
    // The callback runs after each frame, so `elapsed` is 1/60 s, not 0, at the first sample.
    run(c.seconds, [&] {
      elapsed += 1.0 / 60.0;
      t.top_kmh = std::max(t.top_kmh, car->speed());
      t.max_tilt = std::max(t.max_tilt, roll_degrees(o));
      if (t.seconds_to_stop < 0 && car->speed() < 0.5f) t.seconds_to_stop = elapsed;
    });
    t.end_kmh = car->speed();
    t.end_position = o.position();
    c.check(t);
    engine.destroy(&o);
    // Three frames pass before the next case builds its car on the same spot.
    run(0.05);
  }
}

// Drag 12 is how the game halts a car; 0.01 is the driving value.
TEST_F(VehicleFixture, Drag12HaltsACarAtTopSpeed) {
  struct Case {
    const char* name;
    // Throttle from 0 to 1, set in the same step as the drag and held for `within` seconds.
    float throttle_after;  // what the driver does once the drag comes on
    float below_kmh;       // speed it must drop under
    double within;         // seconds
  } cases[] = {
      {"driver lets go", 0, 1, 2},
      {"driver keeps the throttle down", 1, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ground reaches 3000 m either way from the origin, so starting at z = -2500 leaves 5500 m
    // of run-up ahead.
    CarController* car = this->car(c.name, {0, 0, -2500});
    car->settings.maxspeed = 150;
    car->set_inputs({1, 0, 0, 0});
    // With a power limit and air drag the last km/h below the cap come slowly; 130 is speed enough.
    for (int i = 0; i < 60 * 60 && car->speed() < 130; ++i) engine.frame(1.0 / 60.0);
    ASSERT_GT(car->speed(), 130);
    car->rigidbody()->settings.drag = 12;
    car->set_inputs({c.throttle_after, 0, 0, 0});
    run(c.within);
    EXPECT_LT(car->speed(), c.below_kmh);
    // Back to the driving value, it drives off again.
    car->rigidbody()->settings.drag = 0.01f;
    // Needed for the row where the driver let go; the other row already holds full throttle.
    car->set_inputs({1, 0, 0, 0});
    run(3);
    EXPECT_GT(car->speed(), 20);
    engine.destroy(&car->game_object());
    run(0.05);
  }
}

TEST_F(VehicleFixture, KinematicCarDoesNotMoveUnderThrottle) {
  CarController* car = this->car("Car", {0, 0, 0});
  run(0.5);
  car->rigidbody()->settings.is_kinematic = true;
  // Six frames let the switch take hold before the reference pose is read.
  run(0.1);
  Vec3 start = car->game_object().position();
  Quat turn = car->game_object().rotation();
  car->set_inputs({1, 0, 1, 0});
  run(3);
  // Exact equality on purpose: a held car must not creep at all, even by a rounding error.
  EXPECT_EQ(car->game_object().position(), start);
  EXPECT_EQ(car->game_object().rotation(), turn);
  EXPECT_LT(car->speed(), 0.01f);
  // A kinematic car reports no wheel contact, although it still stands on the road.
  EXPECT_EQ(car->wheels_on_ground(), 0);
  // Free again, it drives.
  car->rigidbody()->settings.is_kinematic = false;
  // The throttle and steering set before are still in force, so no new inputs are given.
  run(3);
  EXPECT_GT(car->speed(), 10);
}

TEST_F(VehicleFixture, DamageCountsOnlyWhenSwitchedOn) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "damage on" : "damage off");
    GameObject* wall = engine.create_object("Wall");
    // The wall is 2 m high and centred at y = 1, so it stands on the ground, with its near face at
    // z = 29.5.
    wall->set_position({0, 1, 30});
    wall->add_component<BoxCollider>()->settings.size = {10, 2, 1};
    CarController* car = this->car("Car", {0, 0, 0});
    car->settings.useDamage = on;
    car->set_inputs({1, 0, 0, 0});
    run(6);
    if (on) {
      EXPECT_GT(car->damage(), 0.05f);
    } else {
      // The car has driven at the wall just as in the other pass, so only the switch accounts for
      // the zero.
      EXPECT_EQ(car->damage(), 0);
    }
    engine.destroy(wall);
    engine.destroy(&car->game_object());
    run(0.05);
  }
}

TEST_F(VehicleFixture, ActivePlayerCarIsTheTaggedEnabledOne) {
  // A car with a computer driver and another tag doesn't count, even when it is the only one.
  CarController* ai = car("Rival", {10, 0, 0}, 0, "Car");
  ai->game_object().add_component<AICarController>();
  EXPECT_EQ(active_player_car(engine), nullptr);
  CarController* plain = car("Plain", {20, 0, 0}, 0, "Untagged");
  EXPECT_EQ(active_player_car(engine), plain);  // no tag, but no computer driver either
  // Gets the fixture's default tag, "Player", which wins over the untagged car found before.
  CarController* player = car("Player", {0, 0, 0});
  EXPECT_EQ(active_player_car(engine), player);
  player->game_object().set_active(false);
  // An inactive player car is passed over and the choice falls back to the untagged one.
  EXPECT_EQ(active_player_car(engine), plain);
  player->game_object().set_active(true);
  EXPECT_EQ(active_player_car(engine), player);
}

// A scene file sets the switches the game and the runner flip, under the scene's key names.
TEST_F(VehicleFixture, SceneFileSetsTheCarsSwitches) {
  // The component types must be registered before the load, since the scene names them as text.
  register_physics_components(engine.registry());
  register_vehicle_components(engine.registry());
  engine.scenes().add_text("OneCar", R"({"objects": [{"name": "Car", "components": [
    {"type": "Rigidbody"},
    {"type": "CarController", "fields": {"maxspeed": 55, "maxEngineTorque": 900,
      "useDamage": true, "engineRunning": false, "canControl": false, "indicator": 1}}]}]})");
  engine.load_scene_now("OneCar");
  auto* c = engine.find("Car")->get_component<CarController>();
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->settings.maxspeed, 55);
  EXPECT_FLOAT_EQ(c->settings.maxEngineTorque, 900);
  EXPECT_TRUE(c->settings.useDamage);
  EXPECT_FALSE(c->settings.engineRunning);
  EXPECT_FALSE(c->settings.canControl);
  // The scene holds the plain number 1, which has to arrive as the enum value.
  EXPECT_EQ(c->settings.indicator, Indicator::left);
}

}  // namespace
}  // namespace td::test
