#pragma once
// A sound source on an object: its clip, played once, looped or as overlapping one-shots.
// Every play, one-shot and stop the game asks for is a "sound" trace event.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

namespace td {

class AudioSystem;

class AudioSource : public Behaviour {
  TD_BEHAVIOUR(AudioSource)
 public:
  using Behaviour::stop;  // keep the sequence stop(handle) beside ours
  std::string clip;
  bool loop = false;
  bool play_on_awake = true;  // plays each time the source becomes enabled and active

  float volume() const { return volume_; }
  void set_volume(float volume);  // held within 0..1
  bool mute() const { return mute_; }
  void set_mute(bool mute);

  // Starts the clip from the beginning (restarting it if playing). Nothing happens while the
  // source is disabled or its object inactive, or without a clip.
  void play();
  // Plays `clip` once over whatever is playing, at volume() * volume_scale.
  void play_one_shot(const std::string& clip, float volume_scale = 1);
  // Stops the clip and every one-shot.
  void stop();
  bool is_playing() const;

  void on_enable() override;
  void on_disable() override { silence(); }
  void on_destroy() override { silence(); }
  void fields(Fields& f) override;
  void describe_state(nlohmann::json& out) const override;

 private:
  struct Voice {
    uint64_t id;
    double ends;  // on the audio clock; infinity when looping
    float scale;
  };
  bool can_play() const;
  Voice start_voice(const std::string& clip, float scale, bool looping);
  void stop_voices();
  void prune();  // forgets voices that have finished
  void silence() { stop_voices(); }
  void push_volume();
  void trace(const std::string& clip, const char* op);

  float volume_ = 1;
  bool mute_ = false;
  std::vector<Voice> voices_;  // the clip first if playing, then one-shots
  bool main_playing_ = false;  // voices_.front() is the clip
};

}  // namespace td
