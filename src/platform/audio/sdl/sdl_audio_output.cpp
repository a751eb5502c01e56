/*
 * Mixes the synthesized clips into one mono stream on SDL's audio thread. The constructor builds
 * every clip and then opens the device; from then on SDL calls callback(), which hands its buffer
 * to mix(). The game thread changes voices and volumes only under the device lock, which SDL also
 * holds during the callback. The clips do not change after construction, so voices can point at
 * them and both threads can read them without locking. With no device, start_voice() adds nothing.
 */
#include "platform/audio/sdl/sdl_audio_output.h"

#include <algorithm>
#include <cmath>

namespace td {
namespace {

constexpr int kMaxVoices = 48;       // more at once are dropped rather than piled up
constexpr float kMaxRate = 4.0f;     // playback speed range
constexpr float kMasterGain = 0.8f;  // headroom for voices that add up

// Holds the audio device lock for a scope.
struct DeviceLock {
  SDL_AudioDeviceID d;
  explicit DeviceLock(SDL_AudioDeviceID device) : d(device) {
    // Device 0 means none was opened, so there is no lock to take.
    if (d) SDL_LockAudioDevice(d);
  }
  ~DeviceLock() {
    if (d) SDL_UnlockAudioDevice(d);
  }
};

}  // namespace

SdlAudioOutput::SdlAudioOutput(const std::function<void(const std::string&)>& log_info) {
  // Done before the device is tried, so clip_seconds() answers even when playing silent.
  for (std::string_view name : synthesized_clip_names())
    if (auto c = synthesize_clip(name)) clips_.emplace(std::string(name), std::move(*c));
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_info(std::string("no audio device: playing silent (") + SDL_GetError() + ")");
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kClipRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlAudioOutput::callback;
  want.userdata = this;
  // The final 0 allows no change of format: SDL converts if the hardware differs, and mix() can
  // count on mono floats at kClipRate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    log_info(std::string("no audio device: playing silent (") + SDL_GetError() + ")");
    // Undone here because the destructor does so only when a device was opened.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL opens devices paused; the callback starts running from here.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_) {
    // Closing the device ends the callbacks before the voices and clips they read are destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

double SdlAudioOutput::clip_seconds(const std::string& clip) const {
  auto it = clips_.find(clip);
  return it == clips_.end() ? 0 : it->second.seconds();
}

void SdlAudioOutput::start_voice(uint64_t voice, const std::string& clip, float volume, bool loop) {
  auto it = clips_.find(clip);
  if (it == clips_.end() || !device_) return;
  DeviceLock lock(device_);
  // A dropped voice has no entry, so later stop and volume calls for its number do nothing.
  if (voices_.size() >= kMaxVoices) return;
  voices_[voice] = Voice{&it->second, 0, std::clamp(volume, 0.0f, 1.0f), 1, loop};
}

void SdlAudioOutput::stop_voice(uint64_t voice) {
  DeviceLock lock(device_);
  voices_.erase(voice);
}

void SdlAudioOutput::set_voice_volume(uint64_t voice, float volume) {
  DeviceLock lock(device_);
  if (auto it = voices_.find(voice); it != voices_.end())
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void SdlAudioOutput::set_voice_rate(uint64_t voice, float rate) {
  DeviceLock lock(device_);
  if (auto it = voices_.find(voice); it != voices_.end())
    it->second.rate = std::clamp(rate, 0.1f, kMaxRate);
}

void SdlAudioOutput::set_listener(float volume, bool paused) {
  DeviceLock lock(device_);
  listener_ = std::clamp(volume, 0.0f, 1.0f);
  paused_ = paused;
}

void SdlAudioOutput::set_group_volume(SoundGroup group, float volume) {
  DeviceLock lock(device_);
  group_volume_[static_cast<int>(group)] = std::clamp(volume, 0.0f, 1.0f);
}

void SdlAudioOutput::callback(void* self, Uint8* stream, int bytes) {
  static_cast<SdlAudioOutput*>(self)->mix(reinterpret_cast<float*>(stream),
                                          bytes / static_cast<int>(sizeof(float)));
}

// Runs on SDL's audio thread with the device lock held.
void SdlAudioOutput::mix(float* out, int frames) {
  // Voices add to the buffer, so it must start at zero; this is also the silence heard while
  // paused.
  std::fill(out, out + frames, 0.0f);
  // Returning before any position moves lets every voice resume where it was.
  if (paused_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    const std::vector<float>& s = v.clip->samples;
    const double length = static_cast<double>(s.size());
    const float gain =
        v.volume * listener_ * group_volume_[static_cast<int>(v.clip->group)] * kMasterGain;
    // An empty clip ends at once, as it has no first sample to read.
    bool done = s.empty();
    for (int i = 0; i < frames && !done; ++i) {
      auto k = static_cast<size_t>(v.position);
      float frac = static_cast<float>(v.position - static_cast<double>(k));
      // Blends two neighbouring samples: position 10.25 takes three quarters of sample 10 and a
      // quarter of 11. Past the last sample a loop blends towards the first, and a one-shot holds
      // its last value.
      float a = s[k], b = s[k + 1 < s.size() ? k + 1 : (v.loop ? 0 : k)];
      out[i] += (a + (b - a) * frac) * gain;
      v.position += v.rate;
      if (v.position >= length) {
        if (v.loop)
          v.position = std::fmod(v.position, length);
        else
          done = true;
      }
    }
    it = done ? voices_.erase(it) : std::next(it);
  }
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace td
