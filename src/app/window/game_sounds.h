#pragma once
// The sounds the front end makes for the player's car and the UI: an engine note whose pitch
// follows the speed, tyre squeal on hard cornering, a thud on a hit and a spark crackle on a pole,
// clicks for buttons. The music and sound sliders scale their groups; pause silences the car.
#include <cstdint>

#include "platform/audio/sdl/sdl_audio_output.h"
#include "platform/core/engine.h"

namespace app::window {

class GameSounds {
 public:
  explicit GameSounds(td::Engine& engine);
  ~GameSounds();
  GameSounds(const GameSounds&) = delete;
  GameSounds& operator=(const GameSounds&) = delete;

  // Once a frame, after the engine's frame.
  void update();
  void click();

 private:
  void one_shot(const char* clip, float volume);

  td::Engine& engine_;
  td::SdlAudioOutput out_;
  uint64_t engine_voice_ = 0, squeal_voice_ = 0;
  double squeal_until_ = 0;
  td::Vec3 last_velocity_;
  bool have_velocity_ = false;
  double last_hit_ = -1;
};

}  // namespace app::window
