#include "platform/vehicle/chase_camera.h"

#include <cmath>

#include "platform/core/engine.h"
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
    cam.set_position(want);
    cam.set_rotation(look_rotation(look_at - want));
    return;
  }
  float dt = static_cast<float>(engine().time().delta_time);
  if (dt <= 0) return;
  float k_move = 1 - std::exp(-settings.follow_speed * dt);
  float k_turn = 1 - std::exp(-settings.turn_speed * dt);
  Vec3 p = lerp(cam.position(), want, k_move);
  cam.set_position(p);
  cam.set_rotation(slerp(cam.rotation(), look_rotation(look_at - p), k_turn));
}

}  // namespace td
