#pragma once
// A particle effect: plays for its duration in game time (or until stopped when looping).
// The front end draws the particles; game code only starts, stops and asks.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/behaviour.h"

namespace td {

class ParticleSystem : public Behaviour {
  TD_BEHAVIOUR(ParticleSystem)
 public:
  using Behaviour::stop;  // keep the sequence stop(handle) beside ours
  std::string effect;     // the front end's name for the look
  float duration = 5;     // seconds
  bool loop = false;
  bool play_on_awake = true;  // plays each time the component becomes enabled and active

  // Restarts the effect; nothing happens while disabled or inactive.
  void play();
  void stop() { playing_ = false; }
  bool is_playing() const;
  // Seconds since play(), 0 when stopped.
  double play_time() const;

  void on_enable() override;
  void on_disable() override { stop(); }
  void fields(Fields& f) override;
  void describe_state(nlohmann::json& out) const override;

 private:
  bool playing_ = false;
  double started_ = 0;  // game time
};

}  // namespace td
