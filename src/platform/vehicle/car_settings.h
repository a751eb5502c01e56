#pragma once
// What a car is: engine, brakes, steering, suspension and tyres. Every field has its unit and
// range; the names of the first block are the ones the game's code sets.
#include "platform/core/fields.h"

namespace td {

enum class Indicator { off, left, right, all };  // all: hazard lights
enum class WheelDrive { front, rear, all };

struct CarSettings {
  float maxspeed = 120;  // km/h, [10, 400]: the drive fades out towards it
  float maxEngineTorque =
      1500;  // N*m, [0, 20000]: at the driven wheels, all together, up to the power limit
  bool useDamage = false;     // collisions add to damage()
  bool engineRunning = true;  // off: no drive, brakes still work
  bool canControl = true;     // off: the driver's inputs are ignored
  Indicator indicator = Indicator::off;

  // The engine drives through a continuously variable ratio: full torque from rest until the
  // power limit is reached, then constant power, so the pull fades as the speed grows.
  float max_power = 90;           // kW, [1, 2000]: at the wheels
  float drag_area = 0.65f;        // m^2, [0, 10]: drag coefficient times frontal area
  float reverse_speed = 30;       // km/h, [5, 100]
  float brake_torque = 3200;      // N*m, [0, 50000]: all wheels together
  float handbrake_torque = 4000;  // N*m, [0, 50000]: rear wheels together
  WheelDrive drive = WheelDrive::all;
  bool auto_reverse = true;  // holding the brake at a standstill backs up
  float coast_drag = 0.04f;  // fraction of weight, [0, 0.5]: engine braking off the throttle

  float max_steer_angle = 27;      // degrees, [5, 60]
  float high_speed_steer = 0.35f;  // [0.1, 1]: share of the steering left at maxspeed
  float steer_speed = 3.9f;        // 1/s, [0.5, 20]: full lock to full lock in 2 / steer_speed s

  // Geometry, in the car's frame: origin on the ground midway between the axles, +z forward.
  float wheelbase = 2.6f;              // m, [1, 6]
  float track = 1.6f;                  // m, [0.8, 3]
  float wheel_radius = 0.35f;          // m, [0.1, 1.5]
  float suspension_travel = 0.3f;      // m, [0.05, 1]
  float suspension_stiffness = 18000;  // N/m per wheel, [1000, 500000]
  float suspension_damping = 3000;     // N*s/m per wheel, [0, 100000]

  float grip = 1.0f;                  // tyre friction coefficient, [0.1, 3]
  float handbrake_grip = 0.45f;       // [0, 1]: rear sideways grip left under the handbrake
  float roll_influence = 0.55f;       // [0, 1]: 0 tyre forces act at the centre of mass height
  float rolling_resistance = 0.015f;  // fraction of load, [0, 0.2]

  void fields(Fields& f);
};

}  // namespace td
