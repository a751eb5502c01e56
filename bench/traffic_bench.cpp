// Per-step cost of the traffic: 200 waypoint movers with obstacle sweeps on kinematic bodies,
// and one frame of race standings for 8 cars. Each also counts the heap allocations (a
// counting operator new) made per step in steady state, which should be 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "game/traffic/race_manager.h"
#include "game/traffic/waypoint_mover.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// All out of line, so the compiler never pairs an inlined malloc or free with a new or delete
// expression (GCC would warn of a mismatch that is not there).
[[gnu::noinline]] void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) {
  return operator new(n);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace td;
using game::CarProgress;
using game::WaypointMover;
using game::WaypointsHolder;

constexpr int kMovers = 200;
constexpr int kLoops = 20;  // paths, 10 movers on each
constexpr int kRacers = 8;

// A square loop of `side` m around `centre`, corners rounded by extra points.
WaypointsHolder* loop_path(Engine& e, Vec3 centre, float side) {
  GameObject* root = e.create_object("Loop");
  const float h = side / 2;
  const Vec3 corners[4] = {{-h, 0.8f, -h}, {-h, 0.8f, h}, {h, 0.8f, h}, {h, 0.8f, -h}};
  for (int c = 0; c < 4; ++c) {
    const Vec3 a = corners[c], b = corners[(c + 1) % 4];
    for (int k = 0; k < 4; ++k) {
      GameObject* w = e.create_object("WP", root);
      w->set_position(centre + lerp(a, b, static_cast<float>(k) / 4));
      w->add_component<game::Waypoint>();
    }
  }
  return root->add_component<WaypointsHolder>();
}

void build_traffic(Engine& e) {
  physics(e).set_gravity({0, 0, 0});
  GameObject* ground = e.create_object("Ground");
  ground->set_position({0, -0.5f, 0});
  ground->add_component<BoxCollider>()->settings.size = {2000, 1, 2000};
  for (int l = 0; l < kLoops; ++l) {
    const Vec3 centre{-400.0f + 90.0f * static_cast<float>(l % 10), 0,
                      -100.0f + 200.0f * static_cast<float>(l / 10)};
    WaypointsHolder* path = loop_path(e, centre, 70);
    for (int i = 0; i < kMovers / kLoops; ++i) {
      GameObject* o = e.create_object("Traffic");
      o->set_tag("Car");
      o->set_position(
          path->waypoints[static_cast<size_t>(i) * 16 / (kMovers / kLoops)]->position());
      auto* rb = o->add_component<Rigidbody>();
      rb->settings.is_kinematic = true;
      o->add_component<BoxCollider>()->settings.size = {1.8f, 1.2f, 4.2f};
      auto* m = o->add_component<WaypointMover>();
      m->waypointsHolder = path;
      m->followingType = game::FollowType::Facing;
      m->loopingType = game::LoopType::Cycled;
      m->StartFromNearestWaypoint = true;
      m->movementSpeed = 6 + static_cast<float>(i % 3);
      m->waypointActivationDistance = 1.5f;
      m->preventCollisionDistance = 8;
      m->smoothCollisionPreventing = (i % 2) == 0;
    }
  }
  e.run_for(3);  // every mover started and on its way, queues bunched up
}

// An empty frame, for what the engine's own loop costs beside the movers.
void BM_EmptyFrame(benchmark::State& state) {
  Engine engine;
  engine.frame(0.02);
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = g_allocations.load();
    engine.frame(0.02);
    allocations += g_allocations.load() - before;
  }
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) /
                                                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EmptyFrame);

// A whole physics step as the game runs it (fixed_update of every mover, Bullet, contacts).
void BM_PhysicsStep200Movers(benchmark::State& state) {
  Engine engine;
  build_traffic(engine);
  const double dt = engine.time().fixed_delta_time;
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = g_allocations.load();
    engine.frame(dt);
    allocations += g_allocations.load() - before;
  }
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) /
                                                         static_cast<double>(state.iterations()));
  state.SetLabel("200 kinematic movers on 20 loops, obstacle sweeps of 8 m");
}
BENCHMARK(BM_PhysicsStep200Movers)->Unit(benchmark::kMicrosecond);

// The movers' share alone: the 200 fixed_update calls, sweeps included.
void BM_MoverStepsOnly(benchmark::State& state) {
  Engine engine;
  build_traffic(engine);
  std::vector<WaypointMover*> movers;
  for (GameObject* r : engine.roots())
    if (auto* m = r->get_component<WaypointMover>()) movers.push_back(m);
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = g_allocations.load();
    for (WaypointMover* m : movers) m->fixed_update();
    allocations += g_allocations.load() - before;
    physics(engine).physics_step(engine.time().fixed_delta_time);  // keep the world in step
  }
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) /
                                                         static_cast<double>(state.iterations()));
  state.counters["movers"] = static_cast<double>(movers.size());
}
BENCHMARK(BM_MoverStepsOnly)->Unit(benchmark::kMicrosecond);

// Eight cars circling a 20-point route at different speeds, so places keep changing; one
// frame is every car's progress plus the manager's ranking, markers and stop checks.
void BM_StandingsFrame8Cars(benchmark::State& state) {
  Engine engine;
  std::vector<Ref<GameObject>> route;
  for (int i = 0; i < 20; ++i) {
    GameObject* p = engine.create_object("Point");
    p->set_position({0, 0, 25.0f * static_cast<float>(i)});
    route.emplace_back(p);
  }
  GameObject* panel = engine.create_object("Panel");
  std::vector<CarProgress*> cars;
  auto* manager = engine.create_object("RaceManager")->add_component<game::RaceManager>();
  for (int c = 0; c < kRacers; ++c) {
    GameObject* o = engine.create_object("Racer");
    o->add_component<Rigidbody>()->settings.is_kinematic = true;
    auto* p = o->add_component<CarProgress>();
    p->waypoints = route;
    for (int r = 0; r < kRacers; ++r) p->RankPos.emplace_back(engine.create_object("Place", panel));
    cars.push_back(p);
    manager->cars.emplace_back(p);
    manager->allCars.emplace_back(p);
  }
  engine.frame(1.0 / 60);  // starts
  float t = 0;
  long long allocations = 0;
  for (auto _ : state) {
    // Positions first (not measured): speeds differ a little, so cars overtake now and then;
    // the route is run again from its start when a car reaches the end.
    t += 1.0f / 60;
    for (int c = 0; c < kRacers; ++c) {
      const float z = std::fmod(t * (20.0f + 0.5f * static_cast<float>(c)) + 3.0f * c, 475.0f);
      if (z < 1) cars[c]->currentWaypointIndex = 0;
      cars[c]->game_object().set_position({0, 0, z});
    }
    const long long before = g_allocations.load();
    for (CarProgress* c : cars) c->update();
    manager->update();
    allocations += g_allocations.load() - before;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StandingsFrame8Cars)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
