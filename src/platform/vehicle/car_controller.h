#pragma once
// The player's car (and the body under a computer driver): reads driving inputs and pushes its
// Rigidbody through four raycast wheels. Needs a Rigidbody on the same object.
#include <array>

#include "platform/core/behaviour.h"
#include "platform/vehicle/car_settings.h"
#include "platform/vehicle/wheel.h"

namespace td {

class Rigidbody;

// Held until changed. throttle [-1, 1] (below 0 drives backwards), brake [0, 1],
// steer [-1, 1] (+ to the right), handbrake [0, 1].
struct DriveInputs {
  float throttle = 0;
  float brake = 0;
  float steer = 0;
  float handbrake = 0;
  bool operator==(const DriveInputs&) const = default;
};

class CarController : public Behaviour {
  TD_BEHAVIOUR(CarController)
 public:
  CarSettings settings;

  void set_inputs(const DriveInputs& in);
  const DriveInputs& inputs() const { return inputs_; }

  float speed() const;                      // km/h, forwards or backwards
  float forward_speed() const;              // m/s along the car's nose, signed
  float steer_angle() const;                // degrees the front wheels point, + to the right
  float max_steer_now() const;              // degrees of lock available at the present speed
  float damage() const { return damage_; }  // [0, 1]; looks only, handling is unchanged
  void repair() { damage_ = 0; }
  int wheels_on_ground() const;
  // Front left, front right, rear left, rear right.
  const std::array<WheelState, 4>& wheels() const { return wheels_; }
  Rigidbody* rigidbody() const;

  void fields(Fields& f) override { settings.fields(f); }
  void on_enable() override;
  void on_disable() override;
  void fixed_update() override;
  void on_collision_enter(const Collision& c) override;

 private:
  void place_wheels();

  DriveInputs inputs_;
  float steer_ = 0;  // radians
  float damage_ = 0;
  std::array<WheelState, 4> wheels_{};
};

// The pull of the engine at the driven wheels, all together, at `speed` m/s: N.
float drive_force(const CarSettings& s, float speed);

// The car the player drives: the most recently enabled active car tagged "Player", else the
// most recently enabled one without a computer driver. Null when there is none.
CarController* active_player_car(Engine& engine);

}  // namespace td
