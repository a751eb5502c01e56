#pragma once
// A rigid body: makes its object, and the colliders on it and below it, move under physics.
// Settings may be changed at any time; they take effect at the next physics step. Velocities
// and forces act on the body at once.
#include <memory>

#include "platform/core/behaviour.h"

namespace td {

namespace phys {
struct BodyRuntime;
class WorldImpl;
}  // namespace phys

// Per world axis locks. Frozen position axes keep their coordinate; frozen rotation axes stop
// the body turning about them.
struct Constraints {
  bool freeze_position_x = false, freeze_position_y = false, freeze_position_z = false;
  bool freeze_rotation_x = false, freeze_rotation_y = false, freeze_rotation_z = false;

  static constexpr Constraints none() { return {}; }
  static constexpr Constraints freeze_rotation() { return {false, false, false, true, true, true}; }
  static constexpr Constraints freeze_position() { return {true, true, true, false, false, false}; }
  static constexpr Constraints freeze_all() { return {true, true, true, true, true, true}; }
  bool operator==(const Constraints&) const = default;
  void fields(Fields& f);
};

struct RigidbodySettings {
  float mass = 1.0f;           // kg, > 0
  float drag = 0.0f;           // 1/s, >= 0: each step v *= 1 / (1 + drag * dt); 12 halts a car
  float angular_drag = 0.05f;  // 1/s, >= 0: the same for the angular velocity
  bool use_gravity = true;
  bool is_kinematic = false;  // moved only by code; pushes dynamic bodies, is never pushed
  Constraints constraints;
  Vec3 center_of_mass;  // m, local offset from the object's origin (not scaled)
  void fields(Fields& f);
  bool operator==(const RigidbodySettings&) const = default;
};

enum class ForceMode {
  force,            // N (N*m for torque), spread over the step, scaled by 1 / mass
  acceleration,     // m/s^2 (rad/s^2), whatever the mass
  impulse,          // N*s, at once
  velocity_change,  // m/s (rad/s), at once, whatever the mass
};

class Rigidbody : public Behaviour {
  TD_BEHAVIOUR(Rigidbody)
 public:
  Rigidbody();
  ~Rigidbody() override;

  RigidbodySettings settings;

  // m/s and rad/s, world axes.
  Vec3 velocity() const;
  void set_velocity(Vec3 v);
  Vec3 angular_velocity() const;
  void set_angular_velocity(Vec3 w);
  Vec3 point_velocity(Vec3 world_point) const;
  Vec3 world_center_of_mass() const;
  // kg: the mass a push at that point along that direction feels (turning included); 0 when
  // the body does not move under forces.
  float mass_at(Vec3 world_point, Vec3 direction) const;

  void add_force(Vec3 force, ForceMode mode = ForceMode::force);
  void add_force_at_position(Vec3 force, Vec3 world_point, ForceMode mode = ForceMode::force);
  void add_torque(Vec3 torque, ForceMode mode = ForceMode::force);
  // Kinematic: moves there during the next step, pushing what is in the way. Dynamic: teleports.
  void move_position(Vec3 position);
  void move_rotation(Quat rotation);

  bool is_sleeping() const;
  void wake_up();

  void fields(Fields& f) override { settings.fields(f); }
  void on_enable() override;
  void on_disable() override;

  phys::BodyRuntime& runtime() const { return *rt_; }

 private:
  void follow_object() const;
  std::unique_ptr<phys::BodyRuntime> rt_;
};

}  // namespace td
