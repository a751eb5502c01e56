#pragma once
// A traffic car beside its WaypointMover: it gives way while the player's car or another car is
// in its trigger volume, drives on 5 s after such a car leaves, and plays a hit sound when the
// player's car runs into it.
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/traffic/waypoint_mover.h"

namespace td {
class AudioSource;
class Animator;
}  // namespace td

namespace game {

class TraficCar : public td::Behaviour {
  TD_BEHAVIOUR(TraficCar)
 public:
  td::Ref<WaypointMover> WPMover;  // found at start on this object
  td::Ref<td::AudioSource> soundSource;
  td::Ref<td::Animator> animationController;  // off while the car waits
  std::vector<std::string> hitSounds;         // clips, played in turn

  // Index of the next hit sound, shared by every traffic car of the run.
  static int32_t& soundIndex(td::Engine& engine) { return game_state(engine).trafic_sound_index; }

  void PlayNextHitSound();

  void start() override;
  void on_trigger_enter(td::Collider& other) override;
  void on_trigger_exit(td::Collider& other) override;
  void on_collision_enter(const td::Collision& c) override;
  void fields(td::Fields& f) override;

 private:
  // Each exit schedules its own resumption; nothing cancels one or counts who is still inside.
  td::Seq resume_after_exit();
  void set_driving(bool on);
};

}  // namespace game
