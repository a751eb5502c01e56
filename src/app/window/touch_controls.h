#pragma once
// The on-screen driving controls of the three schemes, worked with the mouse or fingers: a
// steering wheel turned by dragging and two pedals; left and right buttons and the pedals; or
// tilt from an accelerometer with the pedals (keys or a stick steer when there is none).
#include <SDL.h>

#include <map>

#include "app/module_seams.h"
#include "platform/core/engine.h"
#include "platform/vehicle/mobile_controls.h"

struct ImDrawList;

namespace app::window {

inline constexpr float kWheelTurnDegrees = 135;      // a drag this far round is full lock
inline constexpr float kWheelReturnPerSecond = 360;  // degrees the wheel springs back once let go
inline constexpr float kTiltFullLock =
    5;  // m/s^2 of sideways gravity for full lock (about 30 degrees)

class TouchControls {
 public:
  TouchControls();
  ~TouchControls();
  TouchControls(const TouchControls&) = delete;
  TouchControls& operator=(const TouchControls&) = delete;

  // Shown this frame (a player car is driving), for a window of w x h pixels.
  void layout(td::Engine& engine, float w, float h);
  bool shown() const { return shown_; }

  // Pointers in window pixels; `id` tells fingers and the mouse apart. Down returns true when it
  // landed on a control (the UI then does not see it).
  bool pointer_down(int64_t id, float x, float y);
  void pointer_move(int64_t id, float x, float y);
  void pointer_up(int64_t id);

  void update(double real_dt);
  DriveInput held() const;
  void paint(ImDrawList& list) const;

  // The controls as a player sees them, for tests.
  struct Layout {
    float wheel_x, wheel_y, wheel_r;
    float brake_x0, brake_y0, brake_x1, brake_y1;
    float gas_x0, gas_y0, gas_x1, gas_y1;
    float left_x, right_x, arrows_y, arrow_r;
  };
  const Layout& where() const { return at_; }

 private:
  enum class Role { wheel, brake, gas, left, right };
  struct Pointer {
    Role role;
    float last_angle = 0;  // degrees, for the wheel
  };
  bool hit_rect(float x, float y, float x0, float y0, float x1, float y1) const;

  td::MobileControlMode mode_ = td::MobileControlMode::steering_wheel;
  bool shown_ = false;
  Layout at_{};
  std::map<int64_t, Pointer> pointers_;
  float wheel_degrees_ = 0;
  SDL_Sensor* accel_ = nullptr;
  float tilt_ = 0;
};

}  // namespace app::window
