#include "platform/vehicle/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/car_controller.h"

namespace td {

void ChaseCameraSettings::fields(Fields& f) {
  f("target", target);
  f("distance", distance);
  f("height", height);
  f("look_height", look_height);
  f("follow_speed", follow_speed);
  f("turn_speed", turn_speed);
}

namespace {
constexpr float kWallGap = 0.3f;  // m kept between the camera and a wall in its way
constexpr float kNearest = 0.5f;  // m: it never comes closer to the look-at point than this
}  // namespace

// A wall or a building between the car and the camera: the camera comes in front of it, at once,
// so it never shows the inside of a building; it falls back with its usual smoothing. Moving
// bodies (traffic) are not walls, or it would jump at every car that passes.
Vec3 ChaseCamera::clear_of_walls(Vec3 look_at, Vec3 camera) const {
  Vec3 to_camera = camera - look_at;
  const float reach = to_camera.length();
  if (reach < kNearest) return camera;
  const Vec3 dir = to_camera / reach;
  QueryFilter filter;
  filter.ignore = followed_.get();
  auto hit = physics(engine()).raycast(look_at, dir, reach + kWallGap, filter);
  if (!hit || hit->rigidbody) return camera;
  return look_at + dir * std::max(kNearest, std::min(reach, hit->distance - kWallGap));
}

GameObject* ChaseCamera::pick_target() const {
  if (GameObject* t = settings.target.get()) return t;
  CarController* car = active_player_car(engine());
  return car ? &car->game_object() : nullptr;
}

Vec3 ChaseCamera::wanted_position() const {
  GameObject* t = followed_.get();
  if (!t) return game_object().position();
  return t->position() - heading_ * settings.distance + Vec3::up() * settings.height;
}

void ChaseCamera::late_update() {
  GameObject* t = pick_target();
  if (!t) return;
  bool fresh = followed_.get() != t;
  followed_ = t;
  // Behind the car on the ground plane; keep the last heading while it points straight up.
  Vec3 f = t->forward();
  Vec3 flat{f.x, 0, f.z};
  if (flat.length_squared() > 1e-4f) heading_ = flat.normalized();
  Vec3 want = wanted_position();
  Vec3 look_at = t->position() + Vec3::up() * settings.look_height;
  GameObject& cam = game_object();
  if (fresh) {
    want = clear_of_walls(look_at, want);
    cam.set_position(want);
    cam.set_rotation(look_rotation(look_at - want));
    return;
  }
  float dt = static_cast<float>(engine().time().delta_time);
  if (dt <= 0) return;
  float k_move = 1 - std::exp(-settings.follow_speed * dt);
  float k_turn = 1 - std::exp(-settings.turn_speed * dt);
  Vec3 p = clear_of_walls(look_at, lerp(cam.position(), want, k_move));
  cam.set_position(p);
  cam.set_rotation(slerp(cam.rotation(), look_rotation(look_at - p), k_turn));
}

}  // namespace td
