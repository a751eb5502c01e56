#pragma once
// One small fixture for the vehicle tests: an engine with a flat ground and a car builder.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/saloon.h"
#include "platform/vehicle/chase_camera.h"

namespace td::test {

struct VehicleFixture : ::testing::Test {
  Engine engine;
  PhysicsWorld& world = physics(engine);

  void SetUp() override {
    GameObject* g = engine.create_object("Ground");
    g->set_position({0, -0.5f, 0});
    g->add_component<BoxCollider>()->settings.size = {6000, 1, 6000};
  }

  // A 1200 kg saloon standing at `pos`, its nose along `yaw` degrees (0: +z, 90: +x).
  CarController* car(const std::string& name, Vec3 pos, float yaw = 0,
                     const std::string& tag = "Player") {
    CarController* c = spawn_saloon(engine, name, pos, yaw, tag);
    c->game_object().get_component<BoxCollider>()->settings.friction = 0.3f;
    return c;
  }

  // Runs `seconds` of frames, calling `each` after every frame.
  void run(double seconds, const std::function<void()>& each = {}) {
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      engine.frame(1.0 / 60.0);
      if (each) each();
    }
  }
};

inline float roll_degrees(const GameObject& o) {
  Vec3 up = o.up();
  return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * kRadToDeg;
}

}  // namespace td::test
