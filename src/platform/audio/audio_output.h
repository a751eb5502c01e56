#pragma once
// Where sound comes out. Headless runs have none; the windowed front end plugs in an SDL2
// mixer. Voices are numbered by the audio system and never reused.
#include <cstdint>
#include <string>

namespace td {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void start_voice(uint64_t voice, const std::string& clip, float volume, bool loop) = 0;
  virtual void stop_voice(uint64_t voice) = 0;
  virtual void set_voice_volume(uint64_t voice, float volume) = 0;
  // The global listener: scales every voice; paused holds every voice where it is.
  virtual void set_listener(float volume, bool paused) = 0;
};

}  // namespace td
