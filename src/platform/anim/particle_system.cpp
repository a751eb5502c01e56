/*
 * Holds only a flag and a start time, and works out whether the effect still runs from game time
 * when asked. A one-shot therefore ends without any update or timer.
 */
#include "platform/anim/particle_system.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace td {

void ParticleSystem::play() {
  if (!is_active_and_enabled()) return;
  playing_ = true;
  started_ = engine().time().time;
}

bool ParticleSystem::is_playing() const {
  // playing_ stays true after a one-shot runs out, so play_time() goes on growing.
  return playing_ && (loop || play_time() < duration);
}

double ParticleSystem::play_time() const {
  return playing_ ? engine().time().time - started_ : 0;
}

void ParticleSystem::on_enable() {
  if (play_on_awake) play();
}

void ParticleSystem::fields(Fields& f) {
  f("effect", effect);
  f("duration", duration);
  f("loop", loop);
  f("play_on_awake", play_on_awake);
}

void ParticleSystem::describe_state(nlohmann::json& out) const {
  out["playing"] = is_playing();
}

}  // namespace td
