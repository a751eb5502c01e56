#pragma once
// Gamepads through SDL's game-controller API, plugged in and out while the game runs: left stick
// steers, right trigger drives, left trigger brakes, A the handbrake, the shoulders the
// indicators, Y the hazards, Start pauses.
#include <SDL.h>

#include <map>

#include "app/module_seams.h"
#include "platform/core/engine.h"

namespace app::window {

inline constexpr float kStickDeadZone = 0.15f;  // share of the stick's travel that does nothing

class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Returns true when the event asks for pause.
  bool on_event(td::Engine& engine, const SDL_Event& e);
  DriveInput held() const;

 private:
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace app::window
