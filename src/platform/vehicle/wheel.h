#pragma once
// One wheel of the car model: a suspension ray with a spring and damper, and tyre forces from
// how the contact patch slides, limited by a friction circle.
#include "platform/core/math.h"
#include "platform/vehicle/car_settings.h"

namespace td {

class GameObject;
class PhysicsWorld;
class Rigidbody;

struct WheelState {
  Vec3 mount;  // car frame: top of the suspension at rest
  bool front = false;
  bool driven = false;
  bool grounded = false;
  float compression = 0;  // m the spring is squeezed
  float load = 0;         // N the suspension pushes with
  Vec3 contact;           // world: where the tyre touches
  Vec3 contact_normal{0, 1, 0};
  Vec3 top;         // world: the ray's start this step
  float steer = 0;  // radians, + to the right
  float spin = 0;   // radians turned, for drawing
  float slip = 0;   // [0, 1]: share of the grip in use
};

// This step's asks for one wheel.
struct WheelDemand {
  float drive = 0;      // N along the wheel's heading, signed
  float brake = 0;      // N at most against its rolling (never reverses it)
  float side_grip = 1;  // share of the sideways grip
};

// Casts the ray and works out the suspension force. `sag` lifts the mount so that the car's
// origin rests on the ground under its own weight.
void probe_wheel(WheelState& w, PhysicsWorld& world, const Rigidbody& body, const GameObject& car,
                 const CarSettings& s, float sag);

// Pushes the body: suspension along the car's up, tyre forces at the contact patch (raised
// towards the centre of mass by 1 - roll_influence). `share` is 1 / wheels on the ground.
void push_wheel(WheelState& w, const WheelDemand& d, Rigidbody& body, const GameObject& car,
                const CarSettings& s, float share, float dt);

}  // namespace td
