#include "app/window/car_looks.h"

#include <cmath>

#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/car_controller.h"

namespace app::window {
namespace {

td::CarController* car_of(const td::GameObject& o) {
  for (const td::GameObject* p = &o; p; p = p->parent())
    if (auto* c = p->get_component<td::CarController>()) return c;
  return nullptr;
}

// Braking shows when the brake is pressed while rolling forwards, or the throttle pulls against
// the motion; held at a standstill the car backs up, and that is not braking.
bool braking(const td::CarController& car) {
  const td::DriveInputs& in = car.inputs();
  float v = car.forward_speed();
  if (in.handbrake > 0.1f) return true;
  if (in.brake > 0.05f && v > 0.3f) return true;
  return (in.throttle < -0.05f && v > 0.3f) || (in.throttle > 0.05f && v < -0.3f);
}

}  // namespace

void update_car_looks(td::Engine& engine) {
  bool blink_on = std::fmod(engine.time().real_time * kIndicatorBlinkHz, 1.0) < 0.5;
  for (td::MeshRenderer* r : td::mesh_renderers(engine)) {
    td::CarController* car = car_of(r->game_object());
    if (!car) continue;
    td::LiveLook& look = r->look;
    look.wheel_spin = car->wheels()[0].spin;
    look.steer = car->steer_angle() * td::kDegToRad;
    look.braking = braking(*car);
    td::Indicator ind = car->settings.indicator;
    look.indicator_left = blink_on && (ind == td::Indicator::left || ind == td::Indicator::all);
    look.indicator_right = blink_on && (ind == td::Indicator::right || ind == td::Indicator::all);
  }
}

}  // namespace app::window
