/*
 * Keeps the listener settings and the audio clock, and passes the settings on to an output if one
 * is attached. Sources time their voices on this clock, so holding it still during a pause also
 * holds their end times.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace td {

AudioSystem& audio(Engine& engine) {
  if (AudioSystem* s = engine.system<AudioSystem>()) return *s;
  return *engine.add_system(std::make_unique<AudioSystem>(engine));
}

void AudioSystem::set_listener_volume(float volume) {
  const float held = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  // Only a real change is traced, though the output is told every time.
  const bool changed = held != listener_volume_;
  listener_volume_ = held;
  if (output_) output_->set_listener(listener_volume_, paused_);
  // What the player hears: pause and leaving a level show up in the trace.
  if (changed) engine_.trace({{"ev", "listener"}, {"volume", listener_volume_}});
}

void AudioSystem::set_paused(bool paused) {
  paused_ = paused;
  if (output_) output_->set_listener(listener_volume_, paused_);
}

double AudioSystem::clip_length(std::string_view clip) const {
  auto it = clip_lengths_.find(clip);
  return it == clip_lengths_.end() ? kDefaultClipLength : it->second;
}

void AudioSystem::set_clip_length(std::string clip, double seconds) {
  // Negative and NaN lengths both become 0.
  clip_lengths_[std::move(clip)] = std::max(0.0, seconds);
}

void AudioSystem::set_output(AudioOutput* output) {
  output_ = output;
  // A new output has not heard the earlier settings, so it gets them at once.
  if (output_) output_->set_listener(listener_volume_, paused_);
}

void AudioSystem::frame_begin() {
  if (!paused_) clock_ += engine_.time().unscaled_delta_time;
}

}  // namespace td
