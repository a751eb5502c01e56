// The level controller's fields, its claim on Instance and the level's set-up.
#include <string>

#include "game/ads/admob_ad_manager.h"
#include "game/driving/player.h"
#include "game/flow/game_play.h"
#include "game/flow/game_play_levels.h"
#include "game/flow/game_play_slots.h"
#include "game/flow/level_checks.h"
#include "game/menus/garage.h"
#include "game/menus/level_selection.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphic.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"

namespace game {

// Ties members and handlers to the names the scene uses. Those strings are separate from the C++
// names, as with "Player" for vehicles and "_Hide" for hide_control_images, so renaming a member
// must leave its string alone.
void GamePlay::fields(td::Fields& f) {
  f("playerscript", playerscript);
  f("Pos_others", Pos_others);
  f("Player", vehicles);
  f("Pos_Start", Pos_Start);
  f("Levels_Game", Levels_Game);
  f("CutScene", CutScene);
  f("Panels", Panels);
  f("other_Dat", other_Dat);
  f("Level_1ANIM_Cars", Level_1ANIM_Cars);
  f("Control_images", Control_images);
  f("Control_images2", Control_images2);
  f("BTN_SKIP", BTN_SKIP);
  f("L7", L7);
  f("UI_", UI_);
  f("Emo_Hurdel", Emo_Hurdel);
  f("Gameplay_Camera", Gameplay_Camera);
  f("Chase_Camera", Chase_Camera);
  f("BG_Music", BG_Music);
  f("Celebration_sound", Celebration_sound);
  f("Cars_AI_L5", Cars_AI_L5);
  f("Cars_AI_L52", Cars_AI_L52);
  f("Cars_AI_Bodies", Cars_AI_Bodies);
  f("startDelay", startDelay);
  f("totalChances", totalChances);
  f("chanceText", chanceText);
  f("Rewind_Animd", Rewind_Animd);

  f.on("UpdateChanceUI2", this, &GamePlay::UpdateChanceUI2);
  f.on("L7_pick", this, &GamePlay::L7_pick);
  f.on("EnableAICarsAfterDelay", this, &GamePlay::EnableAICarsAfterDelay);
  f.on("SKip_0", this, &GamePlay::SKip_0);
  f.on("SKip_1", this, &GamePlay::SKip_1);
  f.on("SKip_2", this, &GamePlay::SKip_2);
  f.on("SKip_L4", this, &GamePlay::SKip_L4);
  f.on("SKip_3", this, &GamePlay::SKip_3);
  f.on("BrakeDown", this, &GamePlay::BrakeDown);
  f.on("BrakeUp", this, &GamePlay::BrakeUp);
  f.on("Drag_On", this, &GamePlay::Drag_On);
  f.on("Drag_OFF", this, &GamePlay::Drag_OFF);
  f.on("Sterring", this, &GamePlay::Sterring);
  f.on("Button", this, &GamePlay::Button);
  f.on("Tilt", this, &GamePlay::Tilt);
  f.on("controller_Chek", this, &GamePlay::controller_Chek);
  f.on("cntrol_On_Ad", this, &GamePlay::cntrol_On_Ad);
  f.on("_Hide", this, &GamePlay::hide_control_images);
  f.on("Game_Fail", this, &GamePlay::Game_Fail);
  f.on("Game_Completed", this, &GamePlay::Game_Completed);
  f.on("Pause_Pane", this, &GamePlay::Pause_Pane);
  f.on("Resume_", this, &GamePlay::Resume_);
  f.on("NExt", this, &GamePlay::NExt);
  f.on("ShowInterstitial_Home", this, &GamePlay::ShowInterstitial_Home);
  f.on("ShowInterstitial_Replay", this, &GamePlay::ShowInterstitial_Replay);
}

// Returns the handle itself by reference, which is how awake can claim it. It sits in the state
// reached through the engine, not in a static variable.
td::Ref<GamePlay>& GamePlay::Instance(td::Engine& engine) {
  return game_state(engine).game_play;
}

void GamePlay::awake() {
  // A reload's controller takes over once the old one is gone; a second controller in the
  // same scene does not.
  td::Ref<GamePlay>& live = Instance(engine());
  if (!live) live = this;
}

// Sets the level up in order: level root, vehicle, the level's steps, its opening, the control
// scheme, the advert banner. The level number must be a valid position in Levels_Game and
// Pos_Start, and the garage index in vehicles; a failed lookup leaves the later steps undone.
void GamePlay::on_enable() {
  // Without this, switching the controller off and on in mid-level would send the vehicle back to
  // the start and run the opening again.
  if (set_up_done_) return;
  set_up_done_ = true;  // once, even when a step below fails

  const int32_t level = LevelSelection::LevelNo(engine());
  checks::get(Levels_Game, level, "Levels_Game").set_active(true);
  const td::GameObject& start_point = checks::get(Pos_Start, level, "Pos_Start");
  td::GameObject& vehicle = selected_vehicle();
  // Placed before it is activated below, so the vehicle comes on at the level's start point.
  vehicle.set_position(start_point.position());
  vehicle.set_rotation(start_point.rotation());
  vehicle.set_active(true);
  const LevelSetUp& set_up = level_set_up(level);
  // The steps go before the opening because the opening builds on them: level 5 lowers the music
  // to 0.2 here, and the end of its opening raises it to 0.5.
  run(set_up.steps);
  if (set_up.opening == Opening::scripted) start(DelaY_Anim_Start());
  if (set_up.opening == Opening::race_start) start(EnableAICarsRoutine());
  // Brings the saved scheme into this level, both the input mode and the highlighted pictures.
  controller_Chek();
  // Failure, completion and pause may ask for this banner, and the ways out of a level do not hide
  // it, so the next level's set-up does.
  ads().HideAdmobBottomLeftBanner();
}

// Order matters: a step that fails keeps the ones after it from running.
void GamePlay::run(Steps steps) {
  for (const Step& s : steps) run(s);
}

// Which fields of a step count depends on its kind: `index` is a list or child position, `a` and
// `b` are numbers, `on` is a switch.
void GamePlay::run(const Step& s) {
  using K = Step::Kind;
  // There is no default case, so a new kind without a case here would do nothing.
  switch (s.kind) {
    case K::dat_on:
      dat(s.index).set_active(true);
      break;
    case K::dat_off:
      dat(s.index).set_active(false);
      break;
    case K::cut_off:
      cut_scene(s.index).set_active(false);
      break;
    case K::skip_on:
      skip_button(s.index).set_active(true);
      break;
    case K::skip_off:
      skip_button(s.index).set_active(false);
      break;
    case K::camera:
      enable_camera(s.on);
      break;
    case K::ui:
      show_ui(s.on);
      break;
    case K::music_volume:
      music_volume(s.a);
      break;
    case K::music_stop:
      checks::get(BG_Music, "BG_Music").stop();
      break;
    case K::music_play:
      checks::get(BG_Music, "BG_Music").play();
      break;
    case K::chase:
      // `a` is the distance and `b` the height.
      chase(s.a, s.b);
      break;
    case K::top_speed:
      selected_car().settings.maxspeed = s.a;
      break;
    case K::torque:
      selected_car().settings.maxEngineTorque = s.a;
      break;
    case K::damage_on:
      selected_car().settings.useDamage = true;
      break;
    case K::chance_label:
      UpdateChanceUI2();
      break;
    case K::anim_car_on:
      // The garage choice picks the copy, not the step's index, so this list must follow the order
      // of vehicles.
      checks::get(Level_1ANIM_Cars, Garage::_index(engine()), "Level_1ANIM_Cars").set_active(true);
      break;
    case K::vehicle_child:
      checks::child(selected_vehicle(), static_cast<size_t>(s.index)).set_active(s.on);
      break;
    case K::loading_on:
      show_loading();
      break;
  }
}

// The label does not follow totalChances by itself; code that changes the count has to call this
// again. A count of 20 shows as a space and then 20.
void GamePlay::UpdateChanceUI2() {
  checks::get(chanceText, "chanceText").text = " " + std::to_string(totalChances);
}

// These lookups are const because they leave the lists alone; the objects they return can still be
// changed.
td::GameObject& GamePlay::panel(int i) const {
  return checks::get(Panels, i, "Panels");
}
td::GameObject& GamePlay::dat(int i) const {
  return checks::get(other_Dat, i, "other_Dat");
}
td::GameObject& GamePlay::cut_scene(int i) const {
  return checks::get(CutScene, i, "CutScene");
}
td::GameObject& GamePlay::skip_button(int i) const {
  return checks::get(BTN_SKIP, i, "BTN_SKIP");
}
// Looked up afresh on each call, so a changed garage index takes effect at once. An error names
// the list "Player", as the scene does.
td::GameObject& GamePlay::selected_vehicle() const {
  return checks::get(vehicles, Garage::_index(engine()), "Player");
}

// Throws, with the vehicle's path in the message, when the component is absent, so callers can use
// the reference without a test.
td::CarController& GamePlay::selected_car() const {
  td::GameObject& vehicle = selected_vehicle();
  auto* car = vehicle.get_component<td::CarController>();
  if (!car) throw td::MissingReference(vehicle.path() + " has no CarController");
  return *car;
}

// The value stays on the body until the next call. Code that holds the car with kHoldDrag
// therefore needs a way back to kDriveDrag, as Resume_ provides after Pause_Pane.
void GamePlay::set_drag(float drag) const {
  td::GameObject& vehicle = selected_vehicle();
  auto* body = vehicle.get_component<td::Rigidbody>();
  if (!body) throw td::MissingReference(vehicle.path() + " has no Rigidbody");
  body->settings.drag = drag;
}

// Raises the panel and nothing more. Delay_Rewarded and the fail, complete and pause sequences
// lower it again, while the ways out of a level replace the scene.
void GamePlay::show_loading() const {
  panel(slot::panel::kLoading).set_active(true);
}

// An unset camera is an error here, whereas EnableAICarsRoutine passes over one.
void GamePlay::enable_camera(bool on) const {
  checks::get(Gameplay_Camera, "Gameplay_Camera").set_enabled(on);
}
void GamePlay::show_ui(bool on) const {
  checks::get(UI_, "UI_").set_active(on);
}
void GamePlay::music_volume(float v) const {
  checks::get(BG_Music, "BG_Music").set_volume(v);
}
void GamePlay::chase(float distance, float height) const {
  td::ChaseCamera& cam = checks::get(Chase_Camera, "Chase_Camera");
  cam.settings.distance = distance;
  cam.settings.height = height;
}

}  // namespace game
