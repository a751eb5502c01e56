/*
 * Computes one time step of movement or turning per call. The vector functions return the new
 * value, while the object functions write the position or rotation back. Only smooth_damp carries
 * state between calls, in the caller's velocity.
 */
#include "game/traffic/mover_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/behaviour.h"

namespace game {

using td::Vec3;

Vec3 smooth_damp(Vec3 position, Vec3 target, Vec3& velocity, float smooth_time, float dt) {
  const float s = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / s;
  const float x = omega * dt;
  // Approximates exp(-x) without calling it: x = 1 gives 0.3683 against 0.3679.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 c = position - target;
  const Vec3 k = (velocity + c * omega) * dt;
  velocity = (velocity - k * omega) * e;
  Vec3 out = target + (c + k) * e;
  if (td::dot(target - position, out - target) > 0) {
    out = target;
    velocity = Vec3::zero();
  }
  return out;
}

float unsigned_angle_degrees(Vec3 a, Vec3 b) {
  const float lengths = std::sqrt(a.length_squared() * b.length_squared());
  if (lengths < 1e-15f) return 0;
  // Rounding can push the quotient just past 1, where acos gives NaN.
  const float c = std::clamp(td::dot(a, b) / lengths, -1.0f, 1.0f);
  return std::acos(c) * td::kRadToDeg;
}

void smooth_look_at_2d(td::GameObject& object, td::Vec2 target, float smoothing, float dt) {
  const Vec3 p = object.inverse_transform_point({target.x, target.y, 0});
  float a = std::atan2(p.y, p.x) * td::kRadToDeg;
  if (a < 0) a += 360;
  // Keeps the turn the shorter way round: 270 becomes -90.
  if (a > 180) a -= 360;
  // With smoothing 5 and dt 0.02 the fraction is 0.1, so 90 degrees off turns by 9.
  const float t = clamp01(dt * smoothing);
  object.set_rotation(
      (object.rotation() * td::Quat::axis_angle(Vec3::forward(), a * t * td::kDegToRad))
          .normalized());
}

void look_at(td::GameObject& object, Vec3 target) {
  const Vec3 d = target - object.position();
  if (d.length_squared() < 1e-12f) return;
  object.set_rotation(td::look_rotation(d, Vec3::up()));
}

void translate_own(td::GameObject& object, Vec3 local_axis, float distance) {
  object.set_position(object.position() + object.rotation() * local_axis * distance);
}

Vec3 move_towards(Vec3 from, Vec3 target, float max_step) {
  const Vec3 d = target - from;
  const float len = d.length();
  // The zero test prevents a division by zero when max_step is negative.
  if (len <= max_step || len == 0) return target;
  return from + d / len * max_step;
}

}  // namespace game
