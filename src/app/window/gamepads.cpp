/*
 * Keeps the open game controllers in a map and turns them into driving input. on_event() opens and
 * closes pads as they come and go and acts on indicator buttons at once, while held() polls the
 * current axes and the A button each time it is called.
 */
#include "app/window/gamepads.h"

#include <algorithm>
#include <cmath>

namespace app::window {
namespace {

float axis(SDL_GameController* c, SDL_GameControllerAxis a) {
  return static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
}

// Rescales the travel beyond the dead zone so that output grows from 0 at its edge instead of
// jumping: 0.575 gives (0.575 - 0.15) / 0.85 = 0.5. The min also brings a raw -32768, slightly
// past -1, back to full lock.
float dead_zone(float v) {
  float m = std::abs(v);
  if (m < kStickDeadZone) return 0;
  return std::copysign(std::min(1.0f, (m - kStickDeadZone) / (1 - kStickDeadZone)), v);
}

}  // namespace

Gamepads::Gamepads() {
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Gamepads::~Gamepads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::on_event(td::Engine& engine, const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        // In an added event `which` is a device index, but in a removed event it is an instance
        // id. Keying by instance id lets the removal below find its pad.
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        td::log_info(std::string("gamepad connected: ") + SDL_GameControllerName(pad));
      }
      return false;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        td::log_info("gamepad disconnected");
      }
      return false;
    case SDL_CONTROLLERBUTTONDOWN:
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
          set_indicator(engine, Indicator::left);
          break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
          set_indicator(engine, Indicator::right);
          break;
        case SDL_CONTROLLER_BUTTON_Y:
          set_indicator(engine, Indicator::all);
          break;
        case SDL_CONTROLLER_BUTTON_X:
          set_indicator(engine, Indicator::off);
          break;
        case SDL_CONTROLLER_BUTTON_START:
          return true;
        default:
          break;
      }
      return false;
    default:
      return false;
  }
}

DriveInput Gamepads::held() const {
  DriveInput in;
  // Pads are tried in id order and the first with any input wins. If all are idle, the last one's
  // zeros are returned.
  for (const auto& [id, pad] : pads_) {
    in.steer = dead_zone(axis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    in.throttle = std::max(0.0f, axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    in.brake = std::max(0.0f, axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    in.handbrake = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) ? 1.0f : 0.0f;
    if (in.throttle > 0 || in.brake > 0 || in.steer != 0 || in.handbrake > 0)
      break;  // the pad in use
  }
  return in;
}

}  // namespace app::window
