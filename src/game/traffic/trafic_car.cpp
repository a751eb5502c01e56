/*
 * Turns trigger and collision callbacks into driving, waiting and hit sounds. The mover and the
 * animator are switched together through set_driving, which needs WPMover to be set before it is
 * called. Resumption runs as a sequence on game time, while the sound index lives in the game
 * state.
 */
#include "game/traffic/trafic_car.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"

namespace game {

namespace {
constexpr double kResumeDelay = 5;  // s of game time after a car leaves the volume

bool gives_way_to(const td::GameObject& other) {
  return other.compare_tag("Player") || other.compare_tag("Car");
}
}  // namespace

void TraficCar::start() {
  WPMover = get_component<WaypointMover>();
}

void TraficCar::set_driving(bool on) {
  WPMover->set_enabled(on);
  animationController->set_enabled(on);
}

void TraficCar::on_trigger_enter(td::Collider& other) {
  if (gives_way_to(other.game_object())) set_driving(false);
}

// Here start takes a sequence and launches it; it is not the start() above that finds the mover.
void TraficCar::on_trigger_exit(td::Collider& other) {
  if (gives_way_to(other.game_object())) start(resume_after_exit());
}

td::Seq TraficCar::resume_after_exit() {
  co_await td::wait(kResumeDelay);
  set_driving(true);
}

void TraficCar::on_collision_enter(const td::Collision& c) {
  if (c.game_object && c.game_object->compare_tag("Player")) PlayNextHitSound();
}

void TraficCar::PlayNextHitSound() {
  if (hitSounds.empty()) return;
  int32_t& index = soundIndex(engine());
  // The index is shared with cars whose lists may be longer: wrap it into this car's list.
  const size_t n = hitSounds.size();
  // With three clips, a shared index of 7 plays clip 1, then becomes 8 and is reset to 0.
  const size_t pick = index >= 0 ? static_cast<size_t>(index) % n : 0;
  soundSource->clip = hitSounds[pick];
  soundSource->play();
  index += 1;
  if (index < 0 || static_cast<size_t>(index) >= n) index = 0;
}

void TraficCar::fields(td::Fields& f) {
  f("WPMover", WPMover);
  f("soundSource", soundSource);
  f("animationController", animationController);
  f("hitSounds", hitSounds);
  f.on("PlayNextHitSound", this, &TraficCar::PlayNextHitSound);
}

}  // namespace game
