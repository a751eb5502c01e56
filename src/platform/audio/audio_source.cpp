/*
 * Turns play, stop and volume requests on a game object into numbered voices timed on the audio
 * system's clock. Each voice records when it will end, so is_playing() gives the same answer with
 * or without an output attached. The output is told of starts, stops and volume changes but is not
 * asked anything back. The clip's own voice sits at the front of the list while main_playing_ is
 * set, and the two must change together.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/field_json.h"

namespace td {

namespace {
float clamp01(float v) {
  // std::clamp passes NaN through, so it is turned into silence first.
  return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void AudioSource::set_volume(float volume) {
  volume_ = clamp01(volume);
  push_volume();
}

void AudioSource::set_mute(bool mute) {
  mute_ = mute;
  push_volume();
}

void AudioSource::push_volume() {
  // With no voices there is nothing to tell, and returning here also avoids engine(), which needs
  // an attached object.
  if (voices_.empty()) return;
  AudioOutput* out = audio(engine()).output();
  if (!out) return;
  for (const Voice& v : voices_) out->set_voice_volume(v.id, mute_ ? 0.0f : volume_ * v.scale);
}

bool AudioSource::can_play() const {
  return is_active_and_enabled();
}

AudioSource::Voice AudioSource::start_voice(const std::string& name, float scale, bool looping) {
  AudioSystem& a = audio(engine());
  // A 1 second clip started at clock 10 ends at 11; a looping one never passes its end.
  double ends = looping ? std::numeric_limits<double>::infinity() : a.clock() + a.clip_length(name);
  Voice v{a.next_voice(), ends, scale};
  if (AudioOutput* out = a.output())
    out->start_voice(v.id, name, mute_ ? 0.0f : volume_ * scale, looping);
  return v;
}

void AudioSource::prune() {
  if (voices_.empty()) return;
  double now = audio(engine()).clock();
  // The clip goes first and by itself: erase_if alone could drop it and leave main_playing_
  // pointing at a one-shot.
  if (main_playing_ && voices_.front().ends <= now) {
    voices_.erase(voices_.begin());
    main_playing_ = false;
  }
  std::erase_if(voices_, [now](const Voice& v) { return v.ends <= now; });
}

void AudioSource::play() {
  if (!can_play() || clip.empty()) return;
  prune();
  // A restart replaces only the clip's voice; one-shots already sounding carry on.
  if (main_playing_) {
    if (AudioOutput* out = audio(engine()).output()) out->stop_voice(voices_.front().id);
    voices_.erase(voices_.begin());
    main_playing_ = false;
  }
  voices_.insert(voices_.begin(), start_voice(clip, 1, loop));
  main_playing_ = true;
  trace(clip, "play");
}

void AudioSource::play_one_shot(const std::string& shot, float volume_scale) {
  if (!can_play() || shot.empty()) return;
  prune();
  voices_.push_back(start_voice(shot, clamp01(volume_scale), false));
  trace(shot, "play_once");
}

void AudioSource::stop() {
  // Asked before the voices are cleared, so that stopping a source that has already fallen quiet
  // leaves no trace event.
  bool was_playing = is_playing();
  stop_voices();
  if (was_playing) trace(clip, "stop");
}

void AudioSource::stop_voices() {
  if (voices_.empty()) return;
  if (AudioOutput* out = audio(engine()).output())
    for (const Voice& v : voices_) out->stop_voice(v.id);
  voices_.clear();
  main_playing_ = false;
}

bool AudioSource::is_playing() const {
  if (voices_.empty()) return false;
  double now = audio(engine()).clock();
  return std::any_of(voices_.begin(), voices_.end(),
                     [now](const Voice& v) { return now < v.ends; });
}

void AudioSource::on_enable() {
  if (play_on_awake) play();
}

void AudioSource::trace(const std::string& name, const char* op) {
  engine().trace({{"ev", "sound"}, {"path", game_object().path()}, {"clip", name}, {"op", op}});
}

void AudioSource::fields(Fields& f) {
  f("clip", clip);
  f("volume", volume_);
  // The visitor gets volume_ itself and may write it without set_volume(), so the range is
  // restored here.
  volume_ = clamp01(volume_);
  f("mute", mute_);
  f("loop", loop);
  f("play_on_awake", play_on_awake);
}

void AudioSource::describe_state(nlohmann::json& out) const {
  out["clip"] = clip;
  out["volume"] = float_to_json(volume_);
  out["playing"] = is_playing();
}

}  // namespace td
