// The player car's fields, the start rule and what a bump does.
#include "game/driving/player.h"

#include "game/driving/driving_tags.h"
#include "game/driving/level_refs.h"
#include "game/menus/level_selection.h"
#include "platform/anim/particle_system.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace game {

namespace {
// The tree effect is modelled at tree size; this brings it down to a spark at the bark.
constexpr float kTreeEffectScale = 0.00405f;
constexpr float kPoleEffectScale = 1;
constexpr double kTreeEffectLife = 6;  // s
constexpr double kPoleEffectLife = 2;  // s
constexpr double kHurdleFaceTime = 2;  // s Emo_Hurdel stays up after a hurdle bump
}  // namespace

void Player::fields(td::Fields& f) {
  f("Tree_Particle", Tree_Particle);
  f("Bijli_Particle", Bijli_Particle);
  f("heightOffset", heightOffset);
  f("heightOffset2", heightOffset2);
  f("hitSounds", hitSounds);
  f("hitSounds_tree", hitSounds_tree);
  f("audioSource", audioSource);
  f("soundIndex", soundIndex);
  f("hitCooldown", hitCooldown);
  f("hitCooldown2", hitCooldown2);
  f("canHit", canHit);
  f("Racing_Canvas", Racing_Canvas);
  f("Health_Bar", Health_Bar);
  f("L7_Anim_pick", L7_Anim_pick);
  f("L7_Anim_Drop", L7_Anim_Drop);
  f("Driver_", Driver_);
  f("L4_Dooor_Open", L4_Dooor_Open);
  f("L8_Dooor_Open", L8_Dooor_Open);
  f("L4_Door_Close", L4_Door_Close);
  f("L8_Door_Close", L8_Door_Close);
  f("Dummy_Door", Dummy_Door);
  f.on("PlayOrderedSound", this, &Player::PlayOrderedSound);
}

// Each panel is touched only on its own level, so a vehicle may leave Health_Bar unset if it never
// starts on level 5, and Racing_Canvas if it never starts on level 2.
void Player::start() {
  const int32_t level = LevelSelection::LevelNo(engine());
  if (level == 5) driving::set_shown(Health_Bar, "Health_Bar", true);
  if (level == 2) driving::set_shown(Racing_Canvas, "Racing_Canvas", true);
}

// A tree or pole bump locks out every collision, hurdles included, until its cooldown ends.
void Player::on_collision_enter(const td::Collision& c) {
  if (!canHit || !c.game_object) return;
  td::GameObject& hit = *c.game_object;
  // Reads the first contact only when called, which the tree and pole branches do. A hurdle bump
  // therefore needs no contact point.
  auto above_contact = [&c](float height) {
    return checks::at(c.contacts, 0, "contacts").point + td::Vec3::up() * height;
  };
  if (hit.compare_tag(tags::kTree)) {
    canHit = false;
    PlayParticle(hit, above_contact(heightOffset));
    checks::get(audioSource, "audioSource").play_one_shot(hitSounds_tree);
    start(ResetHit());
  } else if (hit.compare_tag(tags::kPoll)) {
    canHit = false;
    PlayParticle2(hit, above_contact(heightOffset2));
    start(ResetHit2());
  } else if (hit.compare_tag(tags::kHurdel)) {
    // Unlike a tree or pole, a hurdle leaves canHit true, so the next hurdle collision costs
    // another chance straight away. The cost is taken before the test below: with totalChances at
    // 1, this bump brings it to 0 and fails the game at once, without waiting for the face to go.
    GamePlay& gp = controller();
    driving::set_shown(gp.Emo_Hurdel, "Emo_Hurdel", true);
    spend_chance(gp);
    start(Delay_Hurdel());
    if (gp.totalChances <= 0) gp.Game_Fail();
  }
}

GamePlay& Player::controller() const {
  return driving::level_controller(engine());
}

// Lowers the count before refreshing the display, so the new number is what gets shown. The count
// isn't clamped at zero and ending the game is left to the caller, which is why on_collision_enter
// tests for <= 0.
void Player::spend_chance(GamePlay& gp) {
  gp.totalChances -= 1;
  gp.UpdateChanceUI2();
}

void Player::PlayParticle(td::GameObject& tree, td::Vec3 spawnPos) {
  spawn_effect(Tree_Particle, "Tree_Particle", tree, spawnPos, kTreeEffectScale, kTreeEffectLife);
}

void Player::PlayParticle2(td::GameObject& poll, td::Vec3 spawnPos) {
  spawn_effect(Bijli_Particle, "Bijli_Particle", poll, spawnPos, kPoleEffectScale, kPoleEffectLife);
}

// Works on a copy, so the object the field refers to stays as it is for the next bump. The copy
// hangs under the object that was hit, and its removal is scheduled here, so callers have nothing
// to keep or free.
void Player::spawn_effect(const td::Ref<td::ParticleSystem>& effect, const char* field,
                          td::GameObject& parent, td::Vec3 at, float scale, double life) {
  const td::GameObject& original = checks::get(effect, field).game_object();
  td::GameObject* copy = engine().instantiate(original, at, td::Quat{});
  if (!copy) return;  // the engine has logged why
  copy->set_parent(&parent, true);
  // Set after parenting because a local scale is relative to the parent: 0.00405 under a tree
  // scaled by 2 comes out at 0.0081.
  copy->set_local_scale({scale, scale, scale});
  if (auto* particles = copy->get_component<td::ParticleSystem>()) particles->play();
  engine().destroy(copy, life);
}

// on_collision_enter ignores bumps while canHit is false, so it can't start a second reset while
// this one is waiting.
td::Seq Player::ResetHit() {
  co_await td::wait(hitCooldown);
  canHit = true;
}

td::Seq Player::ResetHit2() {
  co_await td::wait(hitCooldown2);
  canHit = true;
}

td::Seq Player::Delay_Hurdel() {
  co_await td::wait(kHurdleFaceTime);
  // The controller is fetched after the wait rather than passed in, since a reference taken at the
  // bump could be dangling by now.
  driving::set_shown(controller().Emo_Hurdel, "Emo_Hurdel", false);
}

void Player::PlayOrderedSound() {
  // The empty test also protects the modulo below, which would otherwise divide by zero.
  if (hitSounds.empty() || !audioSource) return;
  audioSource->play_one_shot(checks::at(hitSounds, soundIndex, "hitSounds"));
  // Wraps to the first clip after the last: with three clips the index runs 0, 1, 2, 0.
  soundIndex = (soundIndex + 1) % static_cast<int32_t>(hitSounds.size());
}

}  // namespace game
