#pragma once
// The keyboard as the player's car controls: arrows or WASD to drive, space for the handbrake,
// Q / E / X / Z for the left, right, hazard and no indicator, R held to rewind, P switches the
// autopilot on and off.
#include <SDL.h>

#include "platform/core/engine.h"

namespace app::window {

class KeyboardDrive {
 public:
  void on_event(td::Engine& engine, const SDL_Event& e);
  // Hands the held keys to the car once a frame.
  void apply(td::Engine& engine);

 private:
  bool up_ = false, down_ = false, left_ = false, right_ = false, space_ = false;
  bool changed_ = false;
  bool autopilot_ = false;
};

}  // namespace app::window
