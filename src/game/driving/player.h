#pragma once
// The player car's own behaviour, one on every selectable vehicle: it turns the car's bumps and
// the volumes it drives into into game events (hurdle chances, checkpoints, pick-ups, the
// finish and its closing scene), and shows the race panel or health bar of the levels that
// have one.
//
// player.cpp holds the fields, the start rule and the collision rules; player_triggers.cpp the
// trigger volumes; player_closing.cpp the finish and pick-up scenes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace td {
class AudioSource;
class Collider;
class ParticleSystem;
}  // namespace td

namespace game {

class GamePlay;

class Player : public td::Behaviour {
  TD_BEHAVIOUR(Player)
 public:
  td::Ref<td::ParticleSystem> Tree_Particle;   // copied at each tree bump
  td::Ref<td::ParticleSystem> Bijli_Particle;  // copied at each pole bump
  float heightOffset = 0.5f;                   // m above the contact point, tree effect
  float heightOffset2 = 0.5f;                  // m above the contact point, pole effect
  std::vector<std::string> hitSounds;          // clips for PlayOrderedSound, in turn
  std::string hitSounds_tree;                  // played once per tree bump
  td::Ref<td::AudioSource> audioSource;
  int32_t soundIndex = 0;                 // next clip of hitSounds
  float hitCooldown = 3;                  // s, [0, ...): collisions ignored after a tree bump
  float hitCooldown2 = 2;                 // s, [0, ...): the same after a pole bump
  bool canHit = true;                     // collisions are handled only while true
  td::Ref<td::GameObject> Racing_Canvas;  // race panel, level 2
  td::Ref<td::GameObject> Health_Bar;     // health bar, level 5
  td::Ref<td::GameObject> L7_Anim_pick;   // level 6's pick-up scene
  td::Ref<td::GameObject> L7_Anim_Drop;   // level 6's drop-off scene
  td::Ref<td::GameObject> Driver_;        // the driver figure in the car
  td::Ref<td::GameObject> L4_Dooor_Open;
  td::Ref<td::GameObject> L8_Dooor_Open;
  td::Ref<td::GameObject> L4_Door_Close;
  td::Ref<td::GameObject> L8_Door_Close;
  td::Ref<td::GameObject> Dummy_Door;  // stand-by door, hidden when a pick-up starts

  void fields(td::Fields& f) override;
  void start() override;
  void on_collision_enter(const td::Collision& c) override;
  void on_trigger_enter(td::Collider& other) override;
  void on_trigger_stay(td::Collider& other) override;
  void on_trigger_exit(td::Collider& other) override;

  // Plays the next clip of hitSounds on audioSource.
  void PlayOrderedSound();

  // Rows of the closing and pick-up scenes that differ between levels (player_closing.cpp).
  struct DoorFinish;
  struct PickUp;

 private:
  void PlayParticle(td::GameObject& tree, td::Vec3 spawnPos);
  void PlayParticle2(td::GameObject& poll, td::Vec3 spawnPos);
  td::Seq ResetHit();
  td::Seq ResetHit2();
  td::Seq Delay_Hurdel();

  // One sequence per volume entered; the row of the volume's tag says which.
  using TriggerRow = td::Seq (Player::*)(td::Ref<td::Collider> volume);
  td::Seq on_chek(td::Ref<td::Collider> volume);
  td::Seq on_finish(td::Ref<td::Collider> volume);
  td::Seq on_l7_pick(td::Ref<td::Collider> volume);
  td::Seq on_hurdel(td::Ref<td::Collider> volume);
  td::Seq on_obj(td::Ref<td::Collider> volume);
  td::Seq on_frez(td::Ref<td::Collider> volume);
  td::Seq on_fail(td::Ref<td::Collider> volume);
  td::Seq on_l4_pick(td::Ref<td::Collider> volume);
  td::Seq on_l8_pick(td::Ref<td::Collider> volume);

  // The finish's closing scenes, by level.
  td::Seq door_finish(td::Ref<td::Collider> volume, const DoorFinish& row);
  td::Seq drop_off_finish(td::Ref<td::Collider> volume);
  td::Seq plain_finish(td::Ref<td::Collider> volume);
  td::Seq pick_up(td::Ref<td::Collider> volume, const PickUp& row);

  // The live level controller (looked up anew after each wait of a sequence).
  GamePlay& controller() const;
  // A hurdle's cost: one of the level controller's chances, shown at once.
  static void spend_chance(GamePlay& gp);
  // Copies `effect` at `at`, under `parent`, at `scale`, plays it and removes it `life` s later.
  void spawn_effect(const td::Ref<td::ParticleSystem>& effect, const char* field,
                    td::GameObject& parent, td::Vec3 at, float scale, double life);
};

}  // namespace game
