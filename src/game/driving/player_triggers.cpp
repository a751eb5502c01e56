// The volumes the player car drives into: one sequence per entry, chosen by the volume's tag;
// the rewind hint while inside a rewind zone; the tilt lock of a "Frez" volume.
#include <string_view>

#include "game/driving/driving_tags.h"
#include "game/driving/level_refs.h"
#include "game/driving/player.h"
#include "game/flow/game_play.h"
#include "game/flow/game_play_slots.h"
#include "platform/anim/animation.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"

namespace game {

using driving::volume_object;

void Player::on_trigger_enter(td::Collider& other) {
  struct Row {
    std::string_view tag;
    TriggerRow run;
  };
  // A volume carries one tag; the first row that matches runs.
  static constexpr Row kRows[] = {
      {tags::kChek, &Player::on_chek},      {tags::kFinish, &Player::on_finish},
      {tags::kL7Pick, &Player::on_l7_pick}, {tags::kHurdel, &Player::on_hurdel},
      {tags::kObj, &Player::on_obj},        {tags::kFrez, &Player::on_frez},
      {tags::kFail, &Player::on_fail},      {tags::kL4Pick, &Player::on_l4_pick},
      {tags::kL8Pick, &Player::on_l8_pick},
  };
  for (const Row& row : kRows) {
    if (other.game_object().compare_tag(row.tag)) {
      start((this->*row.run)(td::Ref<td::Collider>(&other)));
      return;
    }
  }
}

void Player::on_trigger_stay(td::Collider& other) {
  if (other.game_object().compare_tag(tags::kRewind))
    checks::get(controller().Rewind_Animd, "Rewind_Animd").set_enabled(true);
}

void Player::on_trigger_exit(td::Collider& other) {
  const td::GameObject& volume = other.game_object();
  if (volume.compare_tag(tags::kRewind)) {
    checks::get(controller().Rewind_Animd, "Rewind_Animd").set_enabled(false);
  } else if (volume.compare_tag(tags::kFrez)) {
    driving::body_of(driving::selected_vehicle(engine())).settings.constraints =
        td::Constraints::none();
  }
}

td::Seq Player::on_chek(td::Ref<td::Collider> volume) {
  td::GameObject& other = volume_object(volume);
  driving::box_of(other).set_enabled(false);
  checks::child(other, volume_child::kChekReached).set_active(true);
  co_return;
}

td::Seq Player::on_l7_pick(td::Ref<td::Collider>) {
  GamePlay& gp = controller();
  driving::set_shown(Driver_, "Driver_", false);
  driving::set_shown(gp.L7, slot::l7::kPickUpObjectB, "L7", true);
  td::GameObject& vehicle = driving::selected_vehicle(engine());
  driving::body_of(vehicle).settings.drag = driving::kHoldDrag;
  driving::set_shown(gp.L7, slot::l7::kPickUpObjectA, "L7", false);
  gp.L7_pick();
  // The level controller's sequence places the car and brings it back.
  vehicle.set_active(false);
  co_return;
}

td::Seq Player::on_hurdel(td::Ref<td::Collider>) {
  GamePlay& gp = controller();
  spend_chance(gp);
  if (gp.totalChances < 1) gp.Game_Fail();
  co_return;
}

td::Seq Player::on_obj(td::Ref<td::Collider> volume) {
  td::GameObject& other = volume_object(volume);
  driving::box_of(other).set_enabled(false);
  checks::child(other, volume_child::kObjBefore).set_active(false);
  checks::child(other, volume_child::kObjAfter).set_active(true);
  co_return;
}

// Levels the car out and stops it tipping while inside; leaving frees it again.
td::Seq Player::on_frez(td::Ref<td::Collider>) {
  td::GameObject& vehicle = driving::selected_vehicle(engine());
  td::Vec3 euler = vehicle.euler_angles();
  euler.x = 0;
  vehicle.set_euler_angles(euler);
  driving::body_of(vehicle).settings.constraints = td::Constraints::freeze_rotation();
  co_return;
}

// Kinematic first, so the car stays where it failed.
td::Seq Player::on_fail(td::Ref<td::Collider> volume) {
  driving::box_of(volume_object(volume)).set_enabled(false);
  driving::body_of(game_object()).settings.is_kinematic = true;
  controller().Game_Fail();
  co_return;
}

}  // namespace game
