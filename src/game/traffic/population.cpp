#include "game/traffic/population.h"

#include "game/traffic/waypoint_mover.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"

namespace game {

namespace {
constexpr double kStumbleTime = 3;  // s of game time
constexpr double kLookTime = 3;     // s of game time
}  // namespace

void Population::on_collision_enter(const td::Collision& c) {
  if (c.game_object && c.game_object->compare_tag("Player")) start(stumble());
}

// Looked up at every step, so a part added or removed meanwhile is seen; a missing one ends
// the sequence at that step.
td::Seq Population::stumble() {
  auto sound = [this] { return td::Ref<td::AudioSource>(get_component<td::AudioSource>()); };
  auto anim = [this] { return td::Ref<td::Animator>(get_component<td::Animator>()); };
  auto mover = [this] { return td::Ref<WaypointMover>(get_component<WaypointMover>()); };

  sound()->set_enabled(true);
  anim()->set_bool("Stumble", true);
  anim()->set_bool("Walk", false);
  mover()->set_enabled(false);
  co_await td::wait(kStumbleTime);
  sound()->set_enabled(false);
  anim()->set_bool("Stumble", false);
  anim()->set_bool("Look", true);
  co_await td::wait(kLookTime);
  anim()->set_bool("Look", false);
  anim()->set_bool("Walk", true);
  mover()->set_enabled(true);
}

}  // namespace game
