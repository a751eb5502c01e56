/*
 * Turns the held driving inputs into forces on the Rigidbody, once per fixed step. The step places
 * the wheels, eases the steering, resolves the pedals into one drive force and one brake level,
 * then probes all four wheels before pushing any, because the drive split needs the count of
 * wheels on the ground. Inputs stay in inputs_ until set_inputs() replaces them. Collisions feed
 * damage_ separately, and the forces never read it.
 */
#include "platform/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_kit.h"

namespace td {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.2f;        // kg/m^3
constexpr float kPowerFloorSpeed = 1.0f;   // m/s: below this the power limit is not divided by ~0
constexpr float kHoldSpeed = 0.3f;         // m/s: slower than this with no drive, the tyres hold
constexpr float kReverseSpeed = 0.5f;      // m/s: slower than this the brake pedal backs up
constexpr float kDamageFreeImpact = 1.5f;  // m/s closing speed that leaves no mark
constexpr float kDamagePerImpact = 30.0f;  // m/s of closing speed for full damage

// 1 well below the limit, 0 at it: the drive fades over the last few km/h.
float fade(float kmh, float limit) {
  // The fading band is 5% of the limit plus 1 km/h. For a limit of 120 it is 7 km/h wide: 1 up to
  // 113, 0.5 at 116.5, 0 from 120 on. The added 1 keeps the divisor above zero for a limit of 0.
  return std::clamp((limit - kmh) / (0.05f * limit + 1.0f), 0.0f, 1.0f);
}

}  // namespace

// The lower of two limits wins. With the default settings torque allows 1500 / 0.35 = 4286 N, and
// 90 kW becomes the tighter limit above about 21 m/s (76 km/h). The speed's sign is dropped, so
// reversing has the same pull.
float drive_force(const CarSettings& s, float speed) {
  float torque_limited = s.maxEngineTorque / s.wheel_radius;
  float power_limited = s.max_power * 1000 / std::max(std::fabs(speed), kPowerFloorSpeed);
  return std::min(torque_limited, power_limited);
}

void CarController::set_inputs(const DriveInputs& in) {
  inputs_ = {std::clamp(in.throttle, -1.0f, 1.0f), std::clamp(in.brake, 0.0f, 1.0f),
             std::clamp(in.steer, -1.0f, 1.0f), std::clamp(in.handbrake, 0.0f, 1.0f)};
}

Rigidbody* CarController::rigidbody() const {
  return get_component<Rigidbody>();
}

float CarController::forward_speed() const {
  Rigidbody* rb = rigidbody();
  return rb ? dot(rb->velocity(), game_object().forward()) : 0;
}

float CarController::speed() const {
  return std::fabs(forward_speed()) * 3.6f;
}

float CarController::steer_angle() const {
  return steer_ * kRadToDeg;
}

float CarController::max_steer_now() const {
  float t = std::clamp(speed() / std::max(settings.maxspeed, 1.0f), 0.0f, 1.0f);
  // Falls in a straight line with speed: by default 27 degrees at rest, about 18.2 at 60 km/h and
  // 9.45 from 120 km/h on.
  return settings.max_steer_angle * (1 + (settings.high_speed_steer - 1) * t);
}

int CarController::wheels_on_ground() const {
  return static_cast<int>(std::count_if(wheels_.begin(), wheels_.end(),
                                        [](const WheelState& w) { return w.grounded; }));
}

void CarController::on_enable() {
  vehicle_kit(engine()).cars.push_back(this);
}

void CarController::on_disable() {
  auto& cars = vehicle_kit(engine()).cars;
  cars.erase(std::remove(cars.begin(), cars.end(), this), cars.end());
}

void CarController::place_wheels() {
  const CarSettings& s = settings;
  float top = s.wheel_radius + s.suspension_travel;
  float x = s.track * 0.5f, z = s.wheelbase * 0.5f;
  const Vec3 mounts[4] = {{-x, top, z}, {x, top, z}, {-x, top, -z}, {x, top, -z}};
  for (int i = 0; i < 4; ++i) {
    wheels_[i].mount = mounts[i];
    wheels_[i].front = i < 2;
    // The comparison of two booleans picks the front pair for front drive and the rear pair for
    // rear drive.
    wheels_[i].driven = s.drive == WheelDrive::all || (s.drive == WheelDrive::front) == (i < 2);
  }
}

void CarController::fixed_update() {
  Rigidbody* rb = rigidbody();
  if (!rb) return;
  // Redone every step, so changes to the geometry or drive settings take effect while the car is
  // running.
  place_wheels();
  if (rb->settings.is_kinematic) {
    for (WheelState& w : wheels_) w.grounded = false;
    return;  // held by code: no suspension, no drive
  }
  const CarSettings& s = settings;
  const float dt = static_cast<float>(engine().time().fixed_delta_time);
  DriveInputs in = s.canControl ? inputs_ : DriveInputs{};

  float lock = s.max_steer_angle * kDegToRad;
  float target = in.steer * max_steer_now() * kDegToRad;
  // The rate is based on the full lock, not the lock left at this speed. By default it is 3.9 * 27
  // = 105 degrees per second, or about 2.1 degrees in a 0.02 s step.
  float rate = s.steer_speed * lock * dt;
  steer_ += std::clamp(target - steer_, -rate, rate);

  float v = forward_speed();
  float kmh = v * 3.6f;
  float force = s.engineRunning ? drive_force(s, v) : 0;
  float drive = 0, brake = in.brake;
  if (in.throttle > 0) {
    if (v < -1) {
      brake = std::max(brake, in.throttle);  // still rolling back: brake first
    } else {
      drive = in.throttle * force * fade(kmh, s.maxspeed);
    }
  } else if (in.throttle < 0) {
    if (v > 1) {
      brake = std::max(brake, -in.throttle);
    } else {
      // Both signs flip for reverse: the negative throttle makes the force point backwards, and
      // -kmh is the positive backward speed that fade() compares with its limit.
      drive = in.throttle * force * fade(-kmh, s.reverse_speed);
    }
  }
  // Also true while already rolling backwards, so a held pedal keeps reversing. With the engine
  // off force is 0 and the pedal stays a plain brake.
  if (s.auto_reverse && in.brake > 0 && in.throttle <= 0 && v < kReverseSpeed && force > 0) {
    drive = -in.brake * force * fade(-kmh, s.reverse_speed);
    // The pedal now means drive; left as a brake too, it would work against the reversing force.
    brake = 0;
  }
  bool idle = in == DriveInputs{};
  if (idle && rb->is_sleeping()) return;  // parked: let it sleep

  // Air drag grows with the square of the speed, against the motion.
  Vec3 vel = rb->velocity();
  float vv = vel.length_squared();
  if (vv > 1e-4f && s.drag_area > 0)
    rb->add_force(vel.normalized() * (-0.5f * kAirDensity * s.drag_area * vv));

  PhysicsWorld& world = physics(engine());
  // The spring compression that carries a quarter of the weight: 1200 kg on 18000 N/m gives about
  // 0.16 m. The cap at 80% of the travel keeps a heavy car on soft springs from using it all up.
  float sag = std::min(rb->settings.mass * kGravity / (4 * s.suspension_stiffness),
                       0.8f * s.suspension_travel);
  int grounded = 0, driven = 0;
  for (WheelState& w : wheels_) {
    w.steer = w.front ? steer_ : 0;
    probe_wheel(w, world, *rb, game_object(), s, sag);
    grounded += w.grounded;
    driven += w.grounded && w.driven;
  }
  if (grounded == 0) return;
  float share = 1.0f / static_cast<float>(grounded);
  // A fixed quarter per wheel, and half per rear wheel for the handbrake below, so the share of a
  // wheel in the air is not passed on to the others.
  float brake_per_wheel = brake * s.brake_torque / s.wheel_radius * 0.25f;
  float handbrake_per_wheel = in.handbrake * s.handbrake_torque / s.wheel_radius * 0.5f;
  for (WheelState& w : wheels_) {
    WheelDemand d;
    // Split over the driven wheels that touch the ground, so lifting one raises the share of the
    // rest. The count is 0 when only undriven wheels touch.
    if (w.driven && driven > 0) d.drive = drive / static_cast<float>(driven);
    d.brake = brake_per_wheel + w.load * s.rolling_resistance;
    if (in.throttle == 0 && s.engineRunning) d.brake += w.load * s.coast_drag;
    if (!w.front) {
      d.brake += handbrake_per_wheel;
      // Runs from 1 with the handbrake off to handbrake_grip at full pull; half pull with the
      // default 0.45 leaves 0.725.
      d.side_grip = 1 + (s.handbrake_grip - 1) * in.handbrake;
    }
    // Near standstill with no drive, the brake demand rises to at least the tyre's friction limit,
    // so the car does not creep on a slope.
    if (drive == 0 && std::fabs(v) < kHoldSpeed) d.brake = std::max(d.brake, s.grip * w.load);
    push_wheel(w, d, *rb, game_object(), s, share, dt);
  }
}

void CarController::on_collision_enter(const Collision& c) {
  if (!settings.useDamage || c.contacts.empty()) return;
  // Only the speed along the contact normal counts, so a long scrape adds little. A 16.5 m/s
  // head-on hit adds (16.5 - 1.5) / 30 = 0.5.
  float impact = std::fabs(dot(c.relative_velocity, c.contacts[0].normal));
  if (impact > kDamageFreeImpact)
    damage_ = std::min(1.0f, damage_ + (impact - kDamageFreeImpact) / kDamagePerImpact);
}

}  // namespace td
