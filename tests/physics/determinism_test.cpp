// Two identical headless runs give bit-identical trajectories, frame by frame.
#include <cstring>

#include "physics/physics_fixture.h"

namespace td::test {
namespace {

uint64_t mix(uint64_t h, float f) {
  uint32_t bits;
  // Copies the raw bits, so even a difference in the last bit, or between 0 and -0, changes the
  // hash. The multiplication wraps, which is well defined for unsigned types.
  std::memcpy(&bits, &f, sizeof bits);
  return (h ^ bits) * 1099511628211ull;
}

// A pile of tumbling crates, a cruising car through them and a trigger: one hash per frame.
std::vector<uint64_t> run_once() {
  Engine engine;
  physics(engine);
  GameObject* g = engine.create_object("Ground");
  g->set_position({0, -0.5f, 0});
  g->add_component<BoxCollider>()->settings.size = {100, 1, 100};
  std::vector<GameObject*> moving;
  for (int i = 0; i < 12; ++i) {
    GameObject* o = engine.create_object("Crate");
    // Crates one unit wide stand in columns 0.7 apart, so they overlap sideways and knock each
    // other as they fall. Crate 4, for example, starts at (0.7, 5.4, 5).
    o->set_position({static_cast<float>(i % 3) * 0.7f, 1.0f + i * 1.1f, 5.0f + (i % 2) * 0.3f});
    o->set_euler_angles({i * 17.0f, i * 31.0f, i * 7.0f});
    o->add_component<BoxCollider>()->settings.size = {1, 1, 1};
    o->add_component<Rigidbody>()->settings.mass = 5;
    moving.push_back(o);
  }
  GameObject* car = engine.create_object("Car");
  car->set_position({0.3f, 0.6f, -10});
  car->add_component<BoxCollider>()->settings.size = {1.8f, 1, 4};
  car->add_component<Rigidbody>()->settings.mass = 1200;
  // At 8 m/s from z -10 the car reaches the crates near z 5 and then the gate at z 15 well within
  // the 5 seconds simulated.
  car->add_component<Cruise>()->velocity = {0, 0, 8};
  moving.push_back(car);
  GameObject* gate = engine.create_object("Gate");
  gate->set_position({0, 1, 15});
  auto* gc = gate->add_component<BoxCollider>();
  gc->settings.size = {6, 3, 2};
  gc->settings.is_trigger = true;

  std::vector<uint64_t> hashes;
  for (int f = 0; f < 300; ++f) {
    engine.frame(1.0 / 60.0);
    // The hash starts afresh each frame, so an entry depends on that frame's poses alone.
    uint64_t h = 1469598103934665603ull;
    for (GameObject* o : moving) {
      Vec3 p = o->position();
      Quat q = o->rotation();
      for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h = mix(h, v);
    }
    hashes.push_back(h);
  }
  return hashes;
}

TEST(PhysicsDeterminism, IdenticalRunsGiveIdenticalTrajectories) {
  std::vector<uint64_t> a = run_once();
  std::vector<uint64_t> b = run_once();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "first difference at frame " << i;
  // Without this, two runs in which nothing moved would pass too.
  EXPECT_NE(a.front(), a.back());  // and things did move
}

}  // namespace
}  // namespace td::test
