#pragma once
// Sound through SDL audio: a small mixer of the generated clips. Without an audio device the
// game plays silent and says so once in the log.
#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_output.h"
#include "platform/audio/clip_synth.h"

namespace td {

class SdlAudioOutput : public AudioOutput {
 public:
  // Opens the default device; `log` hears the one line about silence.
  explicit SdlAudioOutput(const std::function<void(const std::string&)>& log_info);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool silent() const { return device_ == 0; }
  // Length of a clip this mixer can play, for the audio model; 0 when unknown.
  double clip_seconds(const std::string& clip) const;

  void start_voice(uint64_t voice, const std::string& clip, float volume, bool loop) override;
  void stop_voice(uint64_t voice) override;
  void set_voice_volume(uint64_t voice, float volume) override;
  void set_listener(float volume, bool paused) override;

  // Playback speed of a voice (1: as made); the engine note follows the car with it.
  void set_voice_rate(uint64_t voice, float rate);
  // The music and sound sliders, each [0, 1].
  void set_group_volume(SoundGroup group, float volume);

 private:
  struct Voice {
    const Clip* clip;
    double position = 0;  // samples
    float volume = 1;
    float rate = 1;
    bool loop = false;
  };
  static void callback(void* self, Uint8* stream, int bytes);
  void mix(float* out, int frames);

  SDL_AudioDeviceID device_ = 0;
  std::map<std::string, Clip, std::less<>> clips_;
  std::map<uint64_t, Voice> voices_;  // guarded by the device lock
  float listener_ = 1;
  bool paused_ = false;
  float group_volume_[2] = {1, 1};
};

}  // namespace td
