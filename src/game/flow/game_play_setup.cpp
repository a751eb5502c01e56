// The level controller's fields, its claim on Instance and the level's set-up.
#include <string>

#include "game/ads/admob_ad_manager.h"
#include "game/driving/player.h"
#include "game/flow/game_play.h"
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

void GamePlay::fields(td::Fields& f) {
  f("playerscript", playerscript);
  f("Pos_others", Pos_others);
  f("Player", Player);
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
  f.on("_Hide", this, &GamePlay::_Hide);
  f.on("Game_Fail", this, &GamePlay::Game_Fail);
  f.on("Game_Completed", this, &GamePlay::Game_Completed);
  f.on("Pause_Pane", this, &GamePlay::Pause_Pane);
  f.on("Resume_", this, &GamePlay::Resume_);
  f.on("NExt", this, &GamePlay::NExt);
  f.on("ShowInterstitial_Home", this, &GamePlay::ShowInterstitial_Home);
  f.on("ShowInterstitial_Replay", this, &GamePlay::ShowInterstitial_Replay);
}

td::Ref<GamePlay>& GamePlay::Instance(td::Engine& engine) {
  return game_state(engine).game_play;
}

void GamePlay::awake() {
  // A reload's controller takes over once the old one is gone; a second controller in the
  // same scene does not.
  td::Ref<GamePlay>& live = Instance(engine());
  if (!live) live = this;
}

void GamePlay::on_enable() {
  if (set_up_done_) return;
  set_up_done_ = true;  // once, even when a step below fails

  const int32_t level = LevelSelection::LevelNo(engine());
  checks::get(Levels_Game, level, "Levels_Game").set_active(true);
  const td::GameObject& start_point = checks::get(Pos_Start, level, "Pos_Start");
  td::GameObject& vehicle = selected_vehicle();
  vehicle.set_position(start_point.position());
  vehicle.set_rotation(start_point.rotation());
  vehicle.set_active(true);
  set_up_level(level);
  controller_Chek();
  ads().HideAdmobBottomLeftBanner();
}

// What each level changes before its opening; levels without a case keep the scene as it is.
void GamePlay::set_up_level(int32_t level) {
  switch (level) {
    case 0:
      chase(12.17f, 3);
      checks::get(Level_1ANIM_Cars, Garage::_index(engine()), "Level_1ANIM_Cars").set_active(true);
      start(DelaY_Anim_Start());
      break;
    case 1:
      enable_camera(true);
      show_ui(true);
      dat(9).set_active(true);
      selected_car().settings.useDamage = true;
      chase(12, 3.14f);
      UpdateChanceUI2();
      selected_car().settings.maxspeed = 40;
      selected_car().settings.maxEngineTorque = 1500;
      break;
    case 2:
      selected_car().settings.maxspeed = 150;
      music_volume(0.2f);
      enable_camera(false);
      show_ui(false);
      start(EnableAICarsRoutine());
      break;
    case 3:
      dat(13).set_active(false);
      dat(14).set_active(false);
      dat(6).set_active(true);
      chase(15, 4.16f);
      enable_camera(false);
      show_ui(false);
      UpdateChanceUI2();
      selected_car().settings.maxspeed = 90;
      selected_car().settings.maxEngineTorque = 2500;
      start(DelaY_Anim_Start());
      break;
    case 4:
      chase(12.17f, 3.18f);
      selected_car().settings.maxspeed = 130;
      music_volume(0.2f);
      checks::child(selected_vehicle(), 2).set_active(false);
      start(DelaY_Anim_Start());
      break;
    case 5:
      selected_car().settings.maxspeed = 140;
      music_volume(0.2f);
      dat(7).set_active(true);
      start(DelaY_Anim_Start());
      break;
    case 6:
      enable_camera(true);
      show_ui(true);
      break;
    case 7:
      start(DelaY_Anim_Start());
      break;
    default:
      break;
  }
}

void GamePlay::UpdateChanceUI2() {
  checks::get(chanceText, "chanceText").text = " " + std::to_string(totalChances);
}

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
td::GameObject& GamePlay::selected_vehicle() const {
  return checks::get(Player, Garage::_index(engine()), "Player");
}

td::CarController& GamePlay::selected_car() const {
  td::GameObject& vehicle = selected_vehicle();
  auto* car = vehicle.get_component<td::CarController>();
  if (!car) throw td::MissingReference(vehicle.path() + " has no CarController");
  return *car;
}

void GamePlay::set_drag(float drag) const {
  td::GameObject& vehicle = selected_vehicle();
  auto* body = vehicle.get_component<td::Rigidbody>();
  if (!body) throw td::MissingReference(vehicle.path() + " has no Rigidbody");
  body->settings.drag = drag;
}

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
