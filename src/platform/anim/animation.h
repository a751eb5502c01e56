#pragma once
// A single clip played on an object in game time (so it stands still at time scale 0), with
// events at set times that call bound handlers. Disabling the component stops it.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/binding.h"
#include "platform/core/math.h"

namespace td {

struct AnimationEvent {
  float time = 0;  // seconds into the clip
  Binding call;
  void fields(Fields& f) {
    f("time", time);
    f("call", call);
  }
};

// A pose of the animated object at a time of the clip: its local position and rotation.
struct AnimationKey {
  float time = 0;  // seconds into the clip, ascending from key to key
  Vec3 position;   // local, m
  Quat rotation;   // local
  void fields(Fields& f) {
    f("time", time);
    f("position", position);
    f("rotation", rotation);
  }
};

class Animation : public Behaviour {
  TD_BEHAVIOUR(Animation)
 public:
  using Behaviour::stop;  // keep the sequence stop(handle) beside ours
  std::string clip;
  float length = 1;  // seconds
  bool loop = false;
  bool play_automatically = true;  // plays each time the component becomes enabled and active
  std::vector<AnimationEvent> events;
  // With two or more keys the clip moves its object through them: a smooth curve through the
  // positions, turning eased between rotations. Cut-scene cameras and props move this way.
  std::vector<AnimationKey> keys;
  static constexpr size_t kMaxKeys = 256;

  // Restarts the clip; nothing happens while disabled or inactive.
  void play();
  void stop() { playing_ = false; }
  bool is_playing() const { return playing_; }
  double play_time() const { return playing_ ? position_ : 0; }

  void on_enable() override;
  void on_disable() override { stop(); }
  void update() override;
  void fields(Fields& f) override;
  void describe_state(nlohmann::json& out) const override;

 private:
  // Calls the events in (from, to]; false if a handler stopped or restarted the clip.
  bool fire_between(double from, double to);
  // Puts the object where the keys say it is at `t` s into the clip.
  void pose_at(double t);

  bool playing_ = false;
  uint64_t pass_ = 0;    // bumped by each play()
  double position_ = 0;  // seconds into the current pass
};

}  // namespace td
