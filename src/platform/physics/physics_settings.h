#pragma once
// World-wide physics settings. Every field carries its unit and sensible range.
#include <cstdint>

#include "platform/core/math.h"

namespace td {

constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr uint32_t layer_bit(int layer) {
  return 1u << (layer & 31);
}

struct PhysicsSettings {
  Vec3 gravity{0, -9.81f, 0};         // m/s^2
  int solver_iterations = 10;         // [1, 100]: more is stiffer stacking, slower
  float contact_offset = 0.01f;       // m, [0, 0.05]: closer than this counts as touching
  float sleep_linear_speed = 0.05f;   // m/s, [0, 1]: slower than this for 2 s puts a body to sleep
  float sleep_angular_speed = 0.05f;  // rad/s, [0, 1]
  // Kinematic bodies moved by code follow with a matching velocity (so they push what they
  // touch) unless the jump is larger than these within one step; then they teleport.
  float kinematic_teleport_distance = 1.0f;  // m, [0, 10]
  float kinematic_teleport_angle = 30.0f;    // degrees, [0, 180]
};

}  // namespace td
