#pragma once
// The engine's audio service: the global listener volume and pause (one value for the whole
// run, kept across scene changes), the audio clock, clip lengths and the output seam.
#include <map>
#include <string>
#include <string_view>

#include "platform/audio/audio_output.h"
#include "platform/core/engine.h"

namespace td {

class AudioSystem : public EngineSystem {
 public:
  static constexpr double kDefaultClipLength = 1.0;

  explicit AudioSystem(Engine& engine) : engine_(engine) {}

  Engine& engine() const { return engine_; }

  float listener_volume() const { return listener_volume_; }
  void set_listener_volume(float volume);  // held within 0..1
  bool paused() const { return paused_; }
  void set_paused(bool paused);

  // Seconds of sound played so far: real time, standing still while paused (and while no
  // frames run). Sounds play on this clock, so the time scale does not touch them.
  double clock() const { return clock_; }

  // How long a clip plays; unknown clips last kDefaultClipLength.
  double clip_length(std::string_view clip) const;
  void set_clip_length(std::string clip, double seconds);

  // Not owned; null for silence.
  void set_output(AudioOutput* output);
  AudioOutput* output() const { return output_; }
  uint64_t next_voice() { return ++last_voice_; }

  void frame_begin() override;

 private:
  Engine& engine_;
  float listener_volume_ = 1;
  bool paused_ = false;
  double clock_ = 0;
  std::map<std::string, double, std::less<>> clip_lengths_;
  AudioOutput* output_ = nullptr;
  uint64_t last_voice_ = 0;
};

// The engine's AudioSystem, added on first use.
AudioSystem& audio(Engine& engine);

}  // namespace td
