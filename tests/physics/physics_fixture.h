#pragma once
// One small fixture for the physics tests: an engine, its world, and builders for the few kinds
// of objects the cases need.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"

namespace td::test {

// Writes every contact callback it gets as "<self>.<event>:<other object name>".
class ContactLog : public Behaviour {
  TD_BEHAVIOUR(ContactLog)
 public:
  std::vector<std::string>* lines = nullptr;
  std::vector<Collision> collisions;
  std::function<void(const std::string& event, Collider& other)> react;

  void on_collision_enter(const Collision& c) override {
    collisions.push_back(c);
    note("collision", c.collider->game_object());
  }
  void on_trigger_enter(Collider& o) override { note("enter", o.game_object(), &o); }
  void on_trigger_stay(Collider& o) override { note("stay", o.game_object(), &o); }
  void on_trigger_exit(Collider& o) override { note("exit", o.game_object(), &o); }

 private:
  void note(const std::string& ev, GameObject& other, Collider* c = nullptr) {
    if (lines) lines->push_back(game_object().name() + "." + ev + ":" + other.name());
    if (react && c) react(ev, *c);
  }
};

// Holds its body at a fixed velocity every step, like a driver holding the throttle.
class Cruise : public Behaviour {
  TD_BEHAVIOUR(Cruise)
 public:
  Vec3 velocity;
  void fixed_update() override {
    if (auto* rb = get_component<Rigidbody>()) rb->set_velocity(velocity);
  }
};

struct PhysicsFixture : ::testing::Test {
  std::vector<std::string> lines;  // outlives the engine, whose teardown may still report
  Engine engine;
  PhysicsWorld& world = physics(engine);

  GameObject* box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
    GameObject* o = engine.create_object(name);
    o->set_position(pos);
    auto* c = o->add_component<BoxCollider>();
    c->settings.size = size;
    c->settings.is_trigger = trigger;
    return o;
  }
  Rigidbody* body(GameObject* o, float mass, bool kinematic = false, bool gravity = true) {
    auto* rb = o->add_component<Rigidbody>();
    rb->settings.mass = mass;
    rb->settings.is_kinematic = kinematic;
    rb->settings.use_gravity = gravity;
    return rb;
  }
  ContactLog* log_on(GameObject* o) {
    auto* l = o->add_component<ContactLog>();
    l->lines = &lines;
    return l;
  }
  GameObject* ground() { return box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
  size_t count(const std::string& line) const {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }
  // Frames of exactly one physics step each.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(engine.time().fixed_delta_time);
  }
};

}  // namespace td::test
