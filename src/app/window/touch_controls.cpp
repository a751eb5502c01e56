/*
 * Places, tracks and draws the on-screen driving controls. layout() picks the scheme and stores
 * the shapes in at_, which hit testing and paint() share, so the drawn controls match the ones
 * that respond. pointer_down() gives a pointer a role that it keeps as it moves, until it is
 * lifted or the controls are hidden. update() springs the wheel back and reads the tilt, and
 * held() combines all this into driving input. Pointers are refused until layout() has found the
 * controls shown.
 */
#include "app/window/touch_controls.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/vehicle/car_controller.h"

namespace app::window {
namespace {

constexpr float kPi = 3.14159265f;

float angle_at(float cx, float cy, float x, float y) {
  return std::atan2(y - cy, x - cx) * 180 / kPi;
}

// Brings the difference of two angles to the short way round: a drag from 179 to -179 degrees
// gives -358, which becomes 2.
float wrap_degrees(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

}  // namespace

TouchControls::TouchControls() {
  // accel_ stays null when the subsystem fails or no accelerometer opens, and the tilt scheme then
  // steers 0.
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && (accel_ = SDL_SensorOpen(i))) break;
}

TouchControls::~TouchControls() {
  if (accel_) SDL_SensorClose(accel_);
  SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void TouchControls::layout(td::Engine& engine, float w, float h) {
  mode_ = td::mobile_control_mode(engine);
  td::CarController* car = td::active_player_car(engine);
  td::GameObject* driving_ui = engine.find("Canvas/Driving_UI");
  // A driving UI that is not found does not hide the controls; only one that is found inactive
  // does.
  shown_ = car && car->settings.canControl && !engine.suspended() &&
           (!driving_ui || driving_ui->active_in_hierarchy());
  // Dropping the pointers means a pedal held when the controls vanish is not still pressed when
  // they return; the finger has to land again.
  if (!shown_) pointers_.clear();
  // Sizes follow the height alone, while the pedals hang from the right edge. At 1280 x 720, u is
  // 7.2 and the gas pedal spans x from 1172 to 1251.2.
  const float u = h / 100;  // a hundredth of the height
  at_.wheel_r = 15 * u;
  at_.wheel_x = 4 * u + at_.wheel_r;
  at_.wheel_y = h - 4 * u - at_.wheel_r;
  at_.gas_x1 = w - 4 * u, at_.gas_x0 = at_.gas_x1 - 11 * u;
  at_.gas_y1 = h - 4 * u, at_.gas_y0 = at_.gas_y1 - 24 * u;
  at_.brake_x1 = at_.gas_x0 - 3 * u, at_.brake_x0 = at_.brake_x1 - 13 * u;
  at_.brake_y1 = at_.gas_y1, at_.brake_y0 = at_.brake_y1 - 15 * u;
  at_.arrow_r = 8 * u;
  at_.left_x = 4 * u + at_.arrow_r;
  at_.right_x = at_.left_x + 2 * at_.arrow_r + 4 * u;
  at_.arrows_y = h - 4 * u - at_.arrow_r;
}

bool TouchControls::hit_rect(float x, float y, float x0, float y0, float x1, float y1) const {
  return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// The pedals work in every scheme and are tested first. The wheel and the arrows share the lower
// left corner, so the mode decides which of them can respond.
bool TouchControls::pointer_down(int64_t id, float x, float y) {
  if (!shown_) return false;
  const Layout& a = at_;
  if (hit_rect(x, y, a.gas_x0, a.gas_y0, a.gas_x1, a.gas_y1)) {
    pointers_[id] = {Role::gas};
  } else if (hit_rect(x, y, a.brake_x0, a.brake_y0, a.brake_x1, a.brake_y1)) {
    pointers_[id] = {Role::brake};
  } else if (mode_ == td::MobileControlMode::steering_wheel &&
             std::hypot(x - a.wheel_x, y - a.wheel_y) <= a.wheel_r * 1.1f) {
    // Storing the angle of the grab lets the wheel turn by the drag from there instead of jumping
    // to the finger.
    pointers_[id] = {Role::wheel, angle_at(a.wheel_x, a.wheel_y, x, y)};
  } else if (mode_ == td::MobileControlMode::touch_buttons &&
             std::hypot(x - a.left_x, y - a.arrows_y) <= a.arrow_r) {
    pointers_[id] = {Role::left};
  } else if (mode_ == td::MobileControlMode::touch_buttons &&
             std::hypot(x - a.right_x, y - a.arrows_y) <= a.arrow_r) {
    pointers_[id] = {Role::right};
  } else {
    return false;
  }
  return true;
}

void TouchControls::pointer_move(int64_t id, float x, float y) {
  auto it = pointers_.find(id);
  if (it == pointers_.end() || it->second.role != Role::wheel) return;
  float now = angle_at(at_.wheel_x, at_.wheel_y, x, y);
  // Adding small wrapped steps lets a drag cross the seam at 180 degrees. last_angle moves on even
  // while the wheel is held at its limit, so dragging back takes effect at once.
  wheel_degrees_ = std::clamp(wheel_degrees_ + wrap_degrees(now - it->second.last_angle),
                              -kWheelTurnDegrees, kWheelTurnDegrees);
  it->second.last_angle = now;
}

void TouchControls::pointer_up(int64_t id) {
  pointers_.erase(id);
}

void TouchControls::update(double real_dt) {
  bool holding_wheel = std::any_of(pointers_.begin(), pointers_.end(),
                                   [](auto& p) { return p.second.role == Role::wheel; });
  if (!holding_wheel) {
    // A frame of 1/60 s returns 6 degrees. The max and min stop at 0, so a wheel at 4 degrees
    // lands on centre instead of swinging past it.
    float back = static_cast<float>(kWheelReturnPerSecond * real_dt);
    wheel_degrees_ = wheel_degrees_ > 0 ? std::max(0.0f, wheel_degrees_ - back)
                                        : std::min(0.0f, wheel_degrees_ + back);
  }
  // Reset first, so a failed read or a change of scheme leaves no old lean behind.
  tilt_ = 0;
  if (accel_ && mode_ == td::MobileControlMode::tilt) {
    float v[3] = {0, 0, 0};
    // The sign is flipped because positive steer is right: a reading of -2.5 on the first axis
    // gives 2.5 / 5, half lock to the right.
    if (SDL_SensorGetData(accel_, v, 3) == 0)
      tilt_ = std::clamp(-v[0] / kTiltFullLock, -1.0f, 1.0f);
  }
}

DriveInput TouchControls::held() const {
  DriveInput in;
  if (!shown_) return in;
  for (const auto& [id, p] : pointers_) {
    if (p.role == Role::gas) in.throttle = 1;
    if (p.role == Role::brake) in.brake = 1;
    if (p.role == Role::left) in.steer -= 1;
    if (p.role == Role::right) in.steer += 1;
  }
  // These two schemes replace the sum of the arrow roles. A wheel at 67.5 degrees gives 67.5 / 135
  // = 0.5.
  if (mode_ == td::MobileControlMode::steering_wheel) in.steer = wheel_degrees_ / kWheelTurnDegrees;
  if (mode_ == td::MobileControlMode::tilt) in.steer = tilt_;
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  return in;
}

void TouchControls::paint(ImDrawList& list) const {
  if (!shown_) return;
  auto held_role = [&](Role r) {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [&](auto& p) { return p.second.role == r; });
  };
  const Layout& a = at_;
  const ImU32 backdrop = IM_COL32(20, 24, 30, 110), white = IM_COL32(255, 255, 255, 220);
  // A pressed pedal is drawn 4% of its width smaller on each side, but its hit area keeps its full
  // size.
  auto pedal = [&](float x0, float y0, float x1, float y1, ImU32 colour, bool down) {
    float inset = down ? (x1 - x0) * 0.04f : 0;
    list.AddRectFilled({x0 + inset, y0 + inset}, {x1 - inset, y1 - inset}, colour,
                       (x1 - x0) * 0.15f);
    for (int k = 1; k < 4; ++k) {  // grip ridges
      float y = y0 + (y1 - y0) * k / 4;
      list.AddLine({x0 + (x1 - x0) * 0.2f, y}, {x1 - (x1 - x0) * 0.2f, y},
                   IM_COL32(255, 255, 255, 90), (x1 - x0) * 0.04f);
    }
  };
  pedal(a.brake_x0, a.brake_y0, a.brake_x1, a.brake_y1,
        held_role(Role::brake) ? IM_COL32(150, 30, 35, 230) : IM_COL32(200, 50, 55, 190),
        held_role(Role::brake));
  pedal(a.gas_x0, a.gas_y0, a.gas_x1, a.gas_y1,
        held_role(Role::gas) ? IM_COL32(30, 120, 55, 230) : IM_COL32(46, 158, 79, 190),
        held_role(Role::gas));

  if (mode_ == td::MobileControlMode::steering_wheel) {
    ImVec2 c{a.wheel_x, a.wheel_y};
    list.AddCircleFilled(c, a.wheel_r, backdrop, 48);
    list.AddCircle(c, a.wheel_r * 0.85f, white, 48, a.wheel_r * 0.14f);
    // Screen y grows downwards, so positive angles run clockwise here as they do in angle_at(),
    // and the drawn wheel turns with the drag.
    float turn = wheel_degrees_ * kPi / 180;
    for (float spoke :
         {0.0f, kPi, kPi / 2}) {  // left, right and down spokes, turned with the wheel
      float ang = spoke + turn;
      list.AddLine(c,
                   {c.x + std::cos(ang) * a.wheel_r * 0.8f, c.y + std::sin(ang) * a.wheel_r * 0.8f},
                   white, a.wheel_r * 0.12f);
    }
    list.AddCircleFilled(c, a.wheel_r * 0.2f, white, 24);
  } else if (mode_ == td::MobileControlMode::touch_buttons) {
    for (int side : {-1, 1}) {
      ImVec2 c{side < 0 ? a.left_x : a.right_x, a.arrows_y};
      bool down = held_role(side < 0 ? Role::left : Role::right);
      list.AddCircleFilled(c, a.arrow_r, down ? IM_COL32(20, 24, 30, 190) : backdrop, 32);
      float r = a.arrow_r * 0.5f;
      // side mirrors the triangle, putting its tip on the left for the left button and on the
      // right for the right one.
      list.AddTriangleFilled({c.x + side * r, c.y}, {c.x - side * r * 0.6f, c.y - r},
                             {c.x - side * r * 0.6f, c.y + r}, white);
    }
  } else {
    // Tilt: a level showing how far the device leans.
    ImVec2 c{a.wheel_x, a.wheel_y};
    list.AddCircleFilled(c, a.wheel_r * 0.6f, backdrop, 32);
    // Full tilt draws 0.5 radians, about 29 degrees, close to the real lean that gives full lock.
    float ang = tilt_ * 0.5f;
    list.AddLine({c.x - std::cos(ang) * a.wheel_r * 0.5f, c.y - std::sin(ang) * a.wheel_r * 0.5f},
                 {c.x + std::cos(ang) * a.wheel_r * 0.5f, c.y + std::sin(ang) * a.wheel_r * 0.5f},
                 white, a.wheel_r * 0.1f);
    if (!accel_)
      list.AddText({c.x - a.wheel_r * 0.6f, c.y - a.wheel_r * 0.95f}, IM_COL32(255, 255, 255, 200),
                   "no tilt sensor: keys or stick");
  }
}

}  // namespace app::window
