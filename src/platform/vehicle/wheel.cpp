#include "platform/vehicle/wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace td {

namespace {
constexpr float kBumpStop = 10;         // stiffness multiple once the spring is fully squeezed
constexpr float kSideStiffness = 0.9f;  // share of the sideways slide cancelled per step
}  // namespace

void probe_wheel(WheelState& w, PhysicsWorld& world, const Rigidbody& body, const GameObject& car,
                 const CarSettings& s, float sag) {
  Quat q = car.rotation();
  Vec3 up = q * Vec3::up();
  w.top = car.position() + q * (w.mount - Vec3{0, sag, 0});
  float reach = s.wheel_radius + s.suspension_travel;
  // The car's own colliders are skipped, so the ray may start inside the body.
  auto hit = world.raycast(w.top, -up, reach, QueryFilter{&car});
  if (!hit) {
    w.grounded = false;
    w.compression = 0;
    w.load = 0;
    return;
  }
  w.grounded = true;
  w.compression = reach - hit->distance;
  w.contact = hit->point;
  w.contact_normal = hit->normal;
  // How fast the spring closes, from the body's motion (a difference of compressions would
  // spike on touching down and kick the car over).
  float speed = -dot(body.point_velocity(w.top), up);
  float force = s.suspension_stiffness * w.compression + s.suspension_damping * speed;
  if (w.compression > s.suspension_travel)
    force += kBumpStop * s.suspension_stiffness * (w.compression - s.suspension_travel);
  w.load = std::max(0.0f, force);
}

void push_wheel(WheelState& w, const WheelDemand& d, Rigidbody& body, const GameObject& car,
                const CarSettings& s, float share, float dt) {
  if (!w.grounded) return;
  Quat q = car.rotation();
  Vec3 up = q * Vec3::up();
  Vec3 heading = Quat::axis_angle(up, w.steer) * (q * Vec3::forward());
  Vec3 n = w.contact_normal;
  Vec3 along = (heading - n * dot(heading, n)).normalized();
  Vec3 side = cross(n, along).normalized();

  Vec3 v = body.point_velocity(w.contact);
  float v_along = dot(v, along), v_side = dot(v, side);
  w.spin += v_along / s.wheel_radius * dt;

  // Forces that would cancel the slide in one step, this wheel's share of the body's mass.
  float side_force = -v_side * body.mass_at(w.contact, side) * share / dt * kSideStiffness;
  float stop_force = -v_along * body.mass_at(w.contact, along) * share / dt;
  float along_force = d.drive + std::clamp(stop_force, -d.brake, d.brake);

  float limit = s.grip * w.load;
  float side_limit = limit * d.side_grip;
  side_force = std::clamp(side_force, -side_limit, side_limit);
  float total = std::hypot(along_force, side_force);
  w.slip = limit > 0 ? std::min(1.0f, total / limit) : 1.0f;
  if (total > limit && total > 0) {
    along_force *= limit / total;
    side_force *= limit / total;
  }

  Vec3 com = body.world_center_of_mass();
  Vec3 at = w.contact + up * ((1 - s.roll_influence) * dot(com - w.contact, up));
  body.add_force_at_position(along * along_force + side * side_force, at);
  body.add_force_at_position(up * w.load, w.contact);
}

}  // namespace td
