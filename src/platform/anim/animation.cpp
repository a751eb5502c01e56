#include "platform/anim/animation.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace td {

void Animation::play() {
  if (!is_active_and_enabled()) return;
  playing_ = true;
  position_ = 0;
  uint64_t pass = ++pass_;
  fire_between(-1, 0);  // events at time 0 fire as the clip starts
  if (pass == pass_ && !(length > 0)) playing_ = false;
}

void Animation::on_enable() {
  if (play_automatically) play();
}

bool Animation::fire_between(double from, double to) {
  uint64_t pass = pass_;
  // Copy: a handler may change the list.
  std::vector<AnimationEvent> copy = events;
  for (const AnimationEvent& e : copy) {
    if (e.time > from && e.time <= to) invoke_binding(e.call);
    if (pass != pass_ || !playing_) return false;  // restarted or stopped by a handler
  }
  return true;
}

void Animation::update() {
  double dt = engine().time().delta_time;
  if (!playing_ || dt <= 0) return;
  double to = position_ + dt;
  if (to < length) {
    double from = position_;
    position_ = to;
    fire_between(from, to);
    return;
  }
  if (!loop) {
    double from = position_;
    position_ = length;
    if (fire_between(from, length)) playing_ = false;
    return;
  }
  // Looping: finish this pass, then run on into the next ones.
  if (!fire_between(position_, length)) return;
  to -= length;
  for (; to >= length; to -= length)
    if (!fire_between(-1, length)) return;
  position_ = to;
  fire_between(-1, to);
}

void Animation::fields(Fields& f) {
  f("clip", clip);
  f("length", length);
  f("loop", loop);
  f("play_automatically", play_automatically);
  f("events", events);
}

void Animation::describe_state(nlohmann::json& out) const {
  out["clip"] = clip;
  out["playing"] = playing_;
}

}  // namespace td
