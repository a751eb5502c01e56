/*
 * Plays a clip by advancing a position with game time, posing the object from its keys and then
 * calling the events just passed. Handlers may stop or restart the clip while it is being
 * advanced, so play() numbers each pass and fire_between() reports when the pass it began in is
 * over; update() then leaves the new state alone.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/engine.h"

namespace td {

void Animation::play() {
  if (!is_active_and_enabled()) return;
  playing_ = true;
  position_ = 0;
  uint64_t pass = ++pass_;
  pose_at(0);
  fire_between(-1, 0);  // events at time 0 fire as the clip starts
  // A clip without length ends at once, even a looping one, unless a handler has already begun a
  // newer pass.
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
    // The start is excluded and the end included, so an event on a frame boundary fires once; a
    // start of -1 lets time 0 in.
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
    pose_at(to);
    fire_between(from, to);
    return;
  }
  if (!loop) {
    double from = position_;
    position_ = length;
    pose_at(length);
    // Cleared only after the handlers, so the clip still counts as playing inside them and a
    // restart made there survives.
    if (fire_between(from, length)) playing_ = false;
    return;
  }
  // Looping: finish this pass, then run on into the next ones.
  if (!fire_between(position_, length)) return;
  // With length 1, position 0.9 and a step of 2.3, `to` is 3.2: the current pass ends, two whole
  // passes fire their events, and the clip rests at 0.2.
  to -= length;
  for (; to >= length; to -= length)
    if (!fire_between(-1, length)) return;
  position_ = to;
  pose_at(to);
  fire_between(-1, to);
}

void Animation::pose_at(double t) {
  if (keys.size() < 2) return;
  // Picks the pair of keys around `t`, stopping at the last pair; times outside the keys are
  // clamped to the nearest end key.
  size_t i = 0;
  while (i + 2 < keys.size() && t >= keys[i + 1].time) ++i;
  const AnimationKey& a = keys[i];
  const AnimationKey& b = keys[i + 1];
  const double span = b.time - a.time;
  // Two keys at the same time make a jump straight to the later one.
  const float u = span > 0 ? static_cast<float>(std::clamp((t - a.time) / span, 0.0, 1.0)) : 1.0f;
  // Catmull-Rom through the positions, the end keys standing in for their missing neighbours.
  const Vec3 p0 = keys[i > 0 ? i - 1 : i].position, p1 = a.position, p2 = b.position,
             p3 = keys[i + 2 < keys.size() ? i + 2 : i + 1].position;
  const float u2 = u * u, u3 = u2 * u;
  const Vec3 p = (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
                  (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
                 0.5f;
  game_object().set_local_position(p);
  // The smoothstep weight slows the turn near each key: u of 0.25 turns only about 0.16 of the
  // way.
  game_object().set_local_rotation(slerp(a.rotation, b.rotation, u * u * (3 - 2 * u)));
}

void Animation::fields(Fields& f) {
  f("clip", clip);
  f("length", length);
  f("loop", loop);
  f("play_automatically", play_automatically);
  f("events", events);
  f("keys", keys);
  if (keys.size() > kMaxKeys) f.invalid("keys", "more than " + std::to_string(kMaxKeys) + " keys");
  for (size_t i = 1; i < keys.size(); ++i)
    if (!(keys[i].time >= keys[i - 1].time)) f.invalid("keys", "key times must not go back");
}

void Animation::describe_state(nlohmann::json& out) const {
  out["clip"] = clip;
  out["playing"] = playing_;
}

}  // namespace td
