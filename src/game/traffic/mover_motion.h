#pragma once
// The movement rules a waypoint mover uses, as free functions over plain values so that each
// can be checked on its own.
#include "platform/core/math.h"
#include "platform/ui/vec2.h"

namespace td {
class GameObject;
}

namespace game {

// Critically damped approach of `position` to `target` over `smooth_time` seconds (at least
// 0.0001), no speed limit; `velocity` carries over between calls. Never overshoots: a step that
// would pass the target lands on it and zeroes the velocity.
td::Vec3 smooth_damp(td::Vec3 position, td::Vec3 target, td::Vec3& velocity, float smooth_time,
                     float dt);

// Unsigned angle between two directions in degrees; 0 when either is (nearly) zero.
float unsigned_angle_degrees(td::Vec3 a, td::Vec3 b);

// Turns `object` about its own z axis toward the point (target x, y, 0), by the fraction
// dt * smoothing (clamped to 0..1) of the angle it is off.
void smooth_look_at_2d(td::GameObject& object, td::Vec2 target, float smoothing, float dt);

// Turns the object's forward axis at `target`, world up kept up; no turn when it is on it.
void look_at(td::GameObject& object, td::Vec3 target);

// Moves the object along one of its own axes (a unit vector in its local frame).
void translate_own(td::GameObject& object, td::Vec3 local_axis, float distance);

// Vector3-style move toward `target` by at most `max_step`, landing on it when closer.
td::Vec3 move_towards(td::Vec3 from, td::Vec3 target, float max_step);

inline float clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace game
