// Trigger volumes: enter / stay / exit as a body passes, exits when the overlap is removed, and
// what never triggers.
#include "physics/physics_fixture.h"

namespace td::test {
namespace {

struct TriggerTest : PhysicsFixture {
  GameObject* gate = nullptr;
  GameObject* car = nullptr;

  // A 4 m gate volume at the origin and a 2 x 1 x 4 car body, no gravity, at `z`.
  void build(float car_z, float speed) {
    gate = box("Gate", {0, 0, 0}, {4, 4, 4}, true);
    log_on(gate);
    car = box("Car", {0, 0, car_z}, {2, 1, 4});
    body(car, 1200, false, false);
    car->add_component<Cruise>()->velocity = {0, 0, speed};
    log_on(car);
  }
};

TEST_F(TriggerTest, CarDrivingThroughCountsEnterStayExitOnBothSides) {
  build(-10, 10);
  engine.run_for(3);
  EXPECT_EQ(count("Gate.enter:Car"), 1u);
  EXPECT_EQ(count("Car.enter:Gate"), 1u);
  EXPECT_EQ(count("Gate.exit:Car"), 1u);
  EXPECT_EQ(count("Car.exit:Gate"), 1u);
  // Overlapping while the centres are within 4 m: 8 m at 10 m/s, 40 steps give or take one.
  EXPECT_NEAR(static_cast<double>(count("Gate.stay:Car")), 40, 1.5);
  EXPECT_EQ(count("Gate.stay:Car"), count("Car.stay:Gate"));
  // An overlap is never a collision, on either side.
  EXPECT_EQ(count("Gate.collision:Car"), 0u);
  EXPECT_EQ(count("Car.collision:Gate"), 0u);
  // The trigger's side first, enter before stay, and nothing after the exit.
  auto first = std::find(lines.begin(), lines.end(), "Gate.enter:Car");
  ASSERT_NE(first, lines.end());
  ASSERT_GE(lines.end() - first, 4);
  EXPECT_EQ(first[1], "Car.enter:Gate");
  EXPECT_EQ(first[2], "Gate.stay:Car");
  EXPECT_EQ(first[3], "Car.stay:Gate");
  EXPECT_EQ(lines.back(), "Car.exit:Gate");
}

// The car parks inside the gate; then one way of ending the overlap. Who hears the exit?
struct EndCase {
  const char* name;
  void (*end)(TriggerTest&);
  size_t gate_hears, car_hears;
};

const EndCase kEndCases[] = {
    {"gate deactivated: only the car hears", [](TriggerTest& t) { t.gate->set_active(false); }, 0,
     1},
    {"car deactivated: only the gate hears", [](TriggerTest& t) { t.car->set_active(false); }, 1,
     0},
    {"gate collider disabled: both hear",
     [](TriggerTest& t) { t.gate->get_component<BoxCollider>()->set_enabled(false); }, 1, 1},
    {"car collider disabled: both hear",
     [](TriggerTest& t) { t.car->get_component<BoxCollider>()->set_enabled(false); }, 1, 1},
    {"car destroyed: the gate hears", [](TriggerTest& t) { t.engine.destroy(t.car); }, 1, 0},
    {"gate destroyed: the car hears", [](TriggerTest& t) { t.engine.destroy(t.gate); }, 0, 1},
    {"car collider destroyed on its own: both hear",
     [](TriggerTest& t) { t.engine.destroy(t.car->get_component<BoxCollider>()); }, 1, 1},
    {"car driven out: both hear",
     [](TriggerTest& t) {
       t.car->get_component<Cruise>()->velocity = {0, 0, 20};
     },
     1, 1},
};

TEST_F(TriggerTest, OverlapEndsWithOneExitHoweverItEnds) {
  for (const EndCase& c : kEndCases) {
    SCOPED_TRACE(c.name);
    build(0, 0);
    Ref<GameObject> gate_ref = gate, car_ref = car;  // one of them may be destroyed
    engine.run_for(0.2);
    ASSERT_EQ(count("Gate.enter:Car"), 1u);
    c.end(*this);
    engine.run_for(1);
    EXPECT_EQ(count("Gate.exit:Car"), c.gate_hears);
    EXPECT_EQ(count("Car.exit:Gate"), c.car_hears);
    // Nothing stays after the exit.
    auto exit = std::find_if(lines.begin(), lines.end(),
                             [](auto& l) { return l.find(".exit:") != std::string::npos; });
    ASSERT_NE(exit, lines.end());
    EXPECT_EQ(std::count_if(exit, lines.end(),
                            [](auto& l) { return l.find(".stay:") != std::string::npos; }),
              0);
    for (GameObject* o : {gate_ref.get(), car_ref.get()})
      if (o) engine.destroy(o);
    engine.run_for(0.05);
    lines.clear();
  }
}

TEST_F(TriggerTest, ASceneChangeSendsNoExitsToWhatSurvivesIt) {
  register_physics_components(engine.registry());
  engine.registry().add("ContactLog", [this] {
    auto l = std::make_unique<ContactLog>();
    l->lines = &lines;
    return l;
  });
  engine.scenes().add_text("Town", R"({"objects": [
    {"name": "Gate", "keep": true, "components": [
      {"type": "BoxCollider", "fields": {"size": [4, 4, 4], "is_trigger": true}},
      {"type": "ContactLog"}]},
    {"name": "Car", "components": [
      {"type": "Rigidbody", "fields": {"use_gravity": false}},
      {"type": "BoxCollider", "fields": {"size": [2, 1, 4]}}, {"type": "ContactLog"}]}]})");
  engine.scenes().add_text("Field", R"({"objects": []})");
  engine.load_scene_now("Town");
  engine.run_for(0.2);
  ASSERT_EQ(count("Gate.enter:Car"), 1u);
  engine.load_scene_now("Field");
  engine.run_for(0.2);
  EXPECT_EQ(count("Gate.exit:Car"), 0u);
  // The survivor still works: a car of the new scene enters it and, driven away, leaves it.
  GameObject* next = box("Car", {0, 0, 0}, {2, 1, 4});
  body(next, 1200, false, false);
  engine.run_for(0.2);
  EXPECT_EQ(count("Gate.enter:Car"), 2u);
  engine.destroy(next);
  engine.run_for(0.05);
  EXPECT_EQ(count("Gate.exit:Car"), 1u);
}

TEST_F(TriggerTest, ReenabledColliderEntersAgain) {
  build(0, 0);
  engine.run_for(0.2);
  auto* collider = gate->get_component<BoxCollider>();
  collider->set_enabled(false);
  engine.run_for(0.2);
  collider->set_enabled(true);
  engine.run_for(0.2);
  EXPECT_EQ(count("Gate.enter:Car"), 2u);
  EXPECT_EQ(count("Gate.exit:Car"), 1u);
}

TEST_F(TriggerTest, CallbackThatDisablesTheGateEndsTheOverlapAtOnce) {
  build(-5, 10);
  car->get_component<ContactLog>()->react = [this](const std::string& ev, Collider&) {
    if (ev == "enter") gate->get_component<BoxCollider>()->set_enabled(false);
  };
  engine.run_for(2);
  std::vector<std::string> expected = {"Gate.enter:Car", "Car.enter:Gate", "Gate.exit:Car",
                                       "Car.exit:Gate"};
  EXPECT_EQ(lines, expected);
}

TEST_F(TriggerTest, StaticGeometryAndFilteredLayersNeverTrigger) {
  gate = box("Gate", {0, 0, 0}, {4, 4, 4}, true);
  log_on(gate);
  GameObject* rock = box("Rock", {0, 0, 0}, {1, 1, 1});  // static, inside the volume
  log_on(rock);
  GameObject* ghost = box("Ghost", {0, 0, 0}, {1, 1, 1});
  body(ghost, 1, false, false);
  ghost->set_layer(9);
  log_on(ghost);
  world.set_layers_collide(0, 9, false);
  engine.run_for(0.5);
  EXPECT_TRUE(lines.empty());
  world.set_layers_collide(0, 9, true);
  engine.run_for(0.1);
  EXPECT_EQ(count("Gate.enter:Ghost"), 1u);
  EXPECT_EQ(count("Gate.enter:Rock"), 0u);
}

TEST_F(TriggerTest, VolumeRidingOnABodyReportsToTheBodyAndIgnoresItsOwnCollider) {
  // A kinematic traffic car with a give-way volume ahead of it, as a child.
  GameObject* traffic = box("Traffic", {0, 0, 0}, {2, 1, 4});
  body(traffic, 1000, true);
  log_on(traffic);
  GameObject* zone = engine.create_object("Zone", traffic);
  zone->set_local_position({0, 0, 5});
  auto* zc = zone->add_component<BoxCollider>();
  zc->settings.size = {3, 2, 6};
  zc->settings.is_trigger = true;
  log_on(zone);
  car = box("Car", {0, 0, 20}, {2, 1, 4});
  body(car, 1200, false, false);
  log_on(car);
  engine.run_for(0.2);
  EXPECT_TRUE(lines.empty()) << lines.front();  // the car's own body is not in its volume
  // Drive the traffic car towards the parked car: the volume arrives first.
  for (int i = 0; i < 60; ++i) {
    traffic->set_position(traffic->position() + Vec3{0, 0, 0.2f});
    steps(1);
  }
  EXPECT_EQ(count("Zone.enter:Car"), 1u);
  EXPECT_EQ(count("Traffic.enter:Car"), 1u);  // the body's object hears its volume
  EXPECT_EQ(count("Car.enter:Zone"), 1u);
}

}  // namespace
}  // namespace td::test

namespace td::test {
namespace {

// Shutting the engine down tells nobody about the overlaps it ends.
TEST(TriggerTeardown, EngineShutdownSendsNoExits) {
  std::vector<std::string> lines;
  {
    Engine engine;
    for (const char* name : {"Gate", "Car"}) {
      GameObject* o = engine.create_object(name);
      auto* c = o->add_component<BoxCollider>();
      c->settings.is_trigger = std::string(name) == "Gate";
      if (!c->settings.is_trigger) o->add_component<Rigidbody>()->settings.use_gravity = false;
      o->add_component<ContactLog>()->lines = &lines;
    }
    engine.run_for(0.1);
    ASSERT_FALSE(lines.empty());
    lines.clear();
  }
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace td::test
