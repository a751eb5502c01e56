#pragma once
// The keyboard as the player's car controls: arrows or WASD to drive, space for the handbrake,
// Q / E / X / Z for the left, right, hazard and no indicator, R held to rewind, P switches the
// autopilot on and off.
#include <SDL.h>

#include "app/module_seams.h"
#include "platform/core/engine.h"

namespace app::window {

class KeyboardDrive {
 public:
  void on_event(td::Engine& engine, const SDL_Event& e);
  // What the held keys ask of the car.
  DriveInput held() const;
  // Forgets held keys (the window lost focus: their releases will not arrive).
  void release_all() { up_ = down_ = left_ = right_ = space_ = false; }

 private:
  bool up_ = false, down_ = false, left_ = false, right_ = false, space_ = false;
  bool autopilot_ = false;
};

}  // namespace app::window
