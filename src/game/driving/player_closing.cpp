// The finish's closing scene of each level and the two pick-ups with a door scene. The waits
// are how long each scene is on screen before the next step.
#include "game/driving/driving_tags.h"
#include "game/driving/level_refs.h"
#include "game/driving/player.h"
#include "game/flow/game_play.h"
#include "game/flow/game_play_slots.h"
#include "game/menus/level_selection.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"

namespace game {

using driving::volume_object;
using ObjectList = std::vector<td::Ref<td::GameObject>>;
using ObjectRef = td::Ref<td::GameObject>;

// Levels whose finish closes with a door scene, the car parked at a spot of the level
// controller.
struct Player::DoorFinish {
  // Compared with LevelSelection::LevelNo, which counts from 0.
  int32_t level;
  // A pointer to member rather than a list, so a constant row can be applied to whichever
  // controller is live when the scene reaches that step.
  ObjectList GamePlay::*spots;
  int spot;
  const char* spots_name;
  // Hidden half a second into the finish, as door_close is shown in its place.
  ObjectRef Player::*door_open;
  const char* door_open_name;
  ObjectRef Player::*door_close;
  const char* door_close_name;
  bool stop_music;  // the music runs on under the level-4 scene
};

// A pick-up: the car parks, the door scene plays, and the car is handed back.
struct Player::PickUp {
  bool own_volume_off;  // the volume's object goes, instead of its collider and markers
  ObjectList GamePlay::*spots;
  int spot;
  const char* spots_name;
  ObjectRef Player::*door_open;
  const char* door_open_name;
  bool swap_route;  // other_Dat[16] gives way to other_Dat[17]
};

namespace {

// Field names and level numbers don't line up: level 7 uses the L8_ doors, and the level 6 finish
// uses L7_Anim_Drop. The sequences keep only a reference to their row, so rows must outlive a
// running scene; these tables last for the whole program.
const Player::DoorFinish kDoorFinishes[] = {
    {4, &GamePlay::other_Dat, slot::dat::kL4FinishSpot, "other_Dat", &Player::L4_Dooor_Open,
     "L4_Dooor_Open", &Player::L4_Door_Close, "L4_Door_Close", false},
    {7, &GamePlay::Pos_others, slot::pos_others::kLevel7Finish, "Pos_others",
     &Player::L8_Dooor_Open, "L8_Dooor_Open", &Player::L8_Door_Close, "L8_Door_Close", true},
};
constexpr int32_t kDropOffLevel = 6;
constexpr int32_t kPlainFinishLevels[] = {0, 1, 3};

// Shares L4_Dooor_Open with the level 4 finish. pick_up shows that object and leaves it shown, and
// door_finish hides it later; kPickUpB and the level 7 finish share L8_Dooor_Open in the same way.
const Player::PickUp kPickUpA = {false,       &GamePlay::other_Dat,   slot::dat::kL4PickSpot,
                                 "other_Dat", &Player::L4_Dooor_Open, "L4_Dooor_Open",
                                 false};
const Player::PickUp kPickUpB = {
    true,         &GamePlay::Pos_others,  slot::pos_others::kAfterL8Pick,
    "Pos_others", &Player::L8_Dooor_Open, "L8_Dooor_Open",
    true};

// A sequence that ends without doing anything, so on_finish has something to return for a level
// with no scene here.
td::Seq nothing() {
  co_return;
}

// Autopilot::car_held reads a disabled gameplay camera as the level holding the car, so this
// switch also pauses the computer driver.
void set_camera(GamePlay& gp, bool on) {
  checks::get(gp.Gameplay_Camera, "Gameplay_Camera").set_enabled(on);
}
td::AudioSource& music(GamePlay& gp) {
  return checks::get(gp.BG_Music, "BG_Music");
}

}  // namespace

// An ordinary function, not a coroutine: it does the steps common to every level itself, then
// hands back the sequence of the one scene that fits.
td::Seq Player::on_finish(td::Ref<td::Collider> volume) {
  driving::set_shown(controller().UI_, "UI_", false);
  checks::child(volume_object(volume), volume_child::kFinishMarker).set_active(false);

  const int32_t level = LevelSelection::LevelNo(engine());
  for (const DoorFinish& row : kDoorFinishes)
    if (row.level == level) return door_finish(volume, row);
  if (level == kDropOffLevel) return drop_off_finish(volume);
  for (int32_t plain : kPlainFinishLevels)
    if (plain == level) return plain_finish(volume);
  return nothing();  // the race and the timed level end elsewhere
}

// Runs 22 s from entry to Game_Completed: 0.5 s parked, 13.5 s of door scene, then 8 s of the
// finish scene.
td::Seq Player::door_finish(td::Ref<td::Collider> volume, const DoorFinish& row) {
  // The trigger goes off first, so the parked car can't enter it again while the scene runs.
  driving::box_of(volume_object(volume)).set_enabled(false);
  driving::body_of(game_object()).settings.drag = driving::kHoldDrag;
  driving::place_at(game_object(), checks::get(controller().*row.spots, row.spot, row.spots_name));
  co_await td::wait(0.5);
  driving::set_shown(this->*row.door_open, row.door_open_name, false);
  driving::set_shown(this->*row.door_close, row.door_close_name, true);
  co_await td::wait(13.5);
  // The gameplay camera stays on through the door scene and goes off only for the finish scene.
  set_camera(controller(), false);
  if (row.stop_music) music(controller()).stop();
  // The volume is resolved again because 14 s have passed since it was last used.
  checks::child(volume_object(volume), volume_child::kFinishScene).set_active(true);
  co_await td::wait(8);
  controller().Game_Completed();
}

// Takes 18.34 s in all: 1 s parked, 11.34 s of the drop-off scene and 6 s of the finish scene.
td::Seq Player::drop_off_finish(td::Ref<td::Collider> volume) {
  driving::set_shown(Driver_, "Driver_", false);
  driving::box_of(volume_object(volume)).set_enabled(false);
  driving::body_of(game_object()).settings.drag = driving::kHoldDrag;
  // Moves the vehicle at Garage::_index, while the drag above goes on this behaviour's own car.
  // The scene relies on the two being the same object.
  driving::place_at(driving::selected_vehicle(engine()),
                    checks::get(controller().L7, slot::l7::kFinishSpot, "L7"));
  co_await td::wait(1);
  driving::set_shown(controller().L7, slot::l7::kPickUpObjectB, "L7", false);
  driving::set_shown(L7_Anim_Drop, "L7_Anim_Drop", true);
  // Off before the drop-off scene plays, earlier than in door_finish.
  set_camera(controller(), false);
  co_await td::wait(11.34);
  music(controller()).stop();
  checks::child(volume_object(volume), volume_child::kFinishScene).set_active(true);
  co_await td::wait(6);
  controller().Game_Completed();
}

// The music is silenced, not stopped.
td::Seq Player::plain_finish(td::Ref<td::Collider> volume) {
  set_camera(controller(), false);
  driving::body_of(game_object()).settings.drag = driving::kHoldDrag;
  // Holding a plain reference is fine here, as its last use comes before the wait.
  td::GameObject& other = volume_object(volume);
  checks::child(other, volume_child::kFinishScene).set_active(true);
  driving::box_of(other).set_enabled(false);
  music(controller()).set_volume(0);
  co_await td::wait(4);
  controller().Game_Completed();
}

td::Seq Player::on_l4_pick(td::Ref<td::Collider> volume) {
  return pick_up(volume, kPickUpA);
}

td::Seq Player::on_l8_pick(td::Ref<td::Collider> volume) {
  return pick_up(volume, kPickUpB);
}

// Lasts 14 s: two half-second steps to brake and park, then 13 s of door scene.
// Autopilot::car_held sees the car as held throughout, since the hold drag of 12 is above its
// limit of 1, and lets go once the drag is back at 0.01.
td::Seq Player::pick_up(td::Ref<td::Collider> volume, const PickUp& row) {
  // Used only before the first wait; later steps look the body up again.
  td::Rigidbody& own_body = driving::body_of(game_object());
  if (row.own_volume_off) {
    own_body.settings.drag = driving::kHoldDrag;
    volume_object(volume).set_active(false);
  } else {
    td::GameObject& other = volume_object(volume);
    checks::child(other, volume_child::kL4PickMarkerB).set_active(false);
    own_body.settings.drag = driving::kHoldDrag;
    driving::box_of(other).set_enabled(false);
    checks::child(other, volume_child::kL4PickMarker).set_active(false);
  }
  co_await td::wait(0.5);
  // Moved only after half a second of hold drag, so the car has slowed before it jumps to the
  // spot.
  driving::place_at(game_object(), checks::get(controller().*row.spots, row.spot, row.spots_name));
  co_await td::wait(0.5);
  // A kinematic body ignores forces, so the car stays put for the whole door scene. It must be
  // cleared below or the car could not be driven again.
  driving::body_of(driving::selected_vehicle(engine())).settings.is_kinematic = true;
  driving::set_shown(controller().UI_, "UI_", false);
  set_camera(controller(), false);
  driving::set_shown(Dummy_Door, "Dummy_Door", false);
  driving::set_shown(this->*row.door_open, row.door_open_name, true);
  co_await td::wait(13);
  driving::body_of(driving::selected_vehicle(engine())).settings.is_kinematic = false;
  set_camera(controller(), true);
  // Sets the fixed driving value, not the drag the car had on entry.
  driving::body_of(game_object()).settings.drag = driving::kDriveDrag;
  driving::set_shown(controller().UI_, "UI_", true);
  if (row.swap_route) {
    driving::set_shown(controller().other_Dat, slot::dat::kAfterL8Pick, "other_Dat", true);
    driving::set_shown(controller().other_Dat, slot::dat::kLevel7Objects, "other_Dat", false);
  }
}

}  // namespace game
