// Cost of one physics step in a busy level: 1 player car, 8 computer cars on a loop, 40
// kinematic traffic movers (each with a give-way volume) and 200 static colliders.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/saloon.h"

namespace {

using namespace td;

// Moves its kinematic body round a circle by setting the pose each step, as a waypoint
// follower does.
class Shuttle : public Behaviour {
  TD_BEHAVIOUR(Shuttle)
 public:
  Vec3 centre;
  float radius = 30, speed = 10, angle = 0;
  void fixed_update() override {
    angle += speed / radius * static_cast<float>(engine().time().fixed_delta_time);
    Vec3 p = centre + Vec3{std::sin(angle) * radius, 0.75f, std::cos(angle) * radius};
    game_object().set_position(p);
    game_object().set_rotation(Quat::axis_angle(Vec3::up(), angle + 1.5707963f));
  }
};

std::vector<Vec3> loop_route() {
  std::vector<Vec3> pts;
  const float hx = 200, hz = 100, r = 30;
  const Vec3 corners[4] = {
      {hx - r, 0, hz - r}, {hx - r, 0, -hz + r}, {-hx + r, 0, -hz + r}, {-hx + r, 0, hz - r}};
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k <= 6; ++k) {
      float a = (c * 90 + k * 15) * kDegToRad;
      pts.push_back(corners[c] + Vec3{std::sin(a) * r, 0, std::cos(a) * r});
    }
  return pts;
}


void build_level(Engine& e) {
  physics(e);
  GameObject* ground = e.create_object("Ground");
  ground->set_position({0, -0.5f, 0});
  ground->add_component<BoxCollider>()->settings.size = {2000, 1, 2000};

  CarController* player = spawn_saloon(e, "Player", {0, 0, -300}, 0, "Player");
  player->set_inputs({0.4f, 0, 0.3f, 0});

  auto route = loop_route();
  for (int i = 0; i < 8; ++i) {
    size_t at = static_cast<size_t>(i) * route.size() / 8;
    Vec3 a = route[at], b = route[(at + 1) % route.size()];
    float yaw = std::atan2(b.x - a.x, b.z - a.z) * kRadToDeg;
    CarController* c = spawn_saloon(e, "Rival", a, yaw, "Car");
    auto* ai = c->game_object().add_component<AICarController>();
    ai->settings.points = route;
    ai->settings.target_speed = 50 + 5.0f * static_cast<float>(i);
  }

  for (int i = 0; i < 40; ++i) {
    GameObject* o = e.create_object("Traffic");
    o->set_tag("Car");
    auto* rb = o->add_component<Rigidbody>();
    rb->settings.is_kinematic = true;
    rb->settings.mass = 1000;
    o->add_component<BoxCollider>()->settings.size = {1.8f, 1.5f, 4.5f};
    GameObject* zone = e.create_object("GiveWay", o);
    zone->set_local_position({0, 0, 5});
    auto* z = zone->add_component<BoxCollider>();
    z->settings.size = {3, 2, 6};
    z->settings.is_trigger = true;
    auto* s = o->add_component<Shuttle>();
    s->centre = {0, 0, 300};
    s->radius = 20.0f + 10.0f * static_cast<float>(i % 8);
    s->angle = static_cast<float>(i / 8) * 1.2566f;
  }

  for (int i = 0; i < 200; ++i) {
    GameObject* o = e.create_object(i % 2 ? "Building" : "Tree");
    Vec3 p{-150.0f + 15.0f * static_cast<float>(i % 20), 0,
           -54.0f + 12.0f * static_cast<float>(i / 20)};
    if (i % 2) {
      o->set_position(p + Vec3{0, 4, 0});
      o->add_component<BoxCollider>()->settings.size = {8, 8, 8};
    } else {
      o->set_tag("Tree");
      o->set_position(p + Vec3{0, 3, 0});
      auto* trunk = o->add_component<CapsuleCollider>();
      trunk->settings.radius = 0.4f;
      trunk->settings.height = 6;
    }
  }
  e.run_for(2);  // everyone on their wheels and moving
}

// A whole physics step as the game runs it: behaviours' fixed_update (car wheels, computer
// drivers, movers), the Bullet step and the contact events.
void BM_PhysicsStepBusyLevel(benchmark::State& state) {
  Engine engine;
  build_level(engine);
  const double dt = engine.time().fixed_delta_time;
  for (auto _ : state) engine.frame(dt);
  state.SetLabel("1 player, 8 computer cars, 40 kinematic movers, 200 static colliders");
}
BENCHMARK(BM_PhysicsStepBusyLevel)->Unit(benchmark::kMicrosecond);

// The world's share alone: syncing poses, the Bullet step, triggers and collision events.
void BM_WorldStepOnly(benchmark::State& state) {
  Engine engine;
  build_level(engine);
  PhysicsWorld& world = physics(engine);
  const double dt = engine.time().fixed_delta_time;
  for (auto _ : state) world.physics_step(dt);
}
BENCHMARK(BM_WorldStepOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
