#pragma once
// The level controller of the gameplay scene. It switches on the selected level and vehicle,
// tunes the vehicle kit for the level, runs the level's opening (with its skip button), the
// race start and level 6's pick-up, and later the pause, failure, completion and the ways out
// of a level. Other behaviours reach it through Instance and use its fields directly.
//
// The work is split by concern: game_play_setup.cpp (fields, instance, set-up),
// game_play_openings.cpp (openings, skips, pick-up), game_play_race.cpp (computer cars),
// game_play_controls.cpp (control scheme, brake and drag), game_play_outcome.cpp (fail,
// complete, pause, resume) and game_play_leaving.cpp (next, home, replay).
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "game/flow/game_play_steps.h"
#include "platform/core/behaviour.h"
#include "platform/render/camera.h"

namespace td {
class Rigidbody;
class CarController;
class AICarController;
class ChaseCamera;
class AudioSource;
class Animation;
class Text;
}  // namespace td

namespace game {

class Player;
class AdmobAdManager;

class GamePlay : public td::Behaviour {
  TD_BEHAVIOUR(GamePlay)
 public:
  // The live controller; a handle, so it never points at the controller of an unloaded scene.
  static td::Ref<GamePlay>& Instance(td::Engine& engine);

  std::vector<td::Ref<game::Player>> playerscript;  // one per vehicle, in the order of Player
  std::vector<td::Ref<td::GameObject>> Pos_others;
  // "Player" in the scene: the vehicles, in garage order (a C++ name of its own, so that it does
  // not hide the Player behaviour).
  std::vector<td::Ref<td::GameObject>> vehicles;
  std::vector<td::Ref<td::GameObject>> Pos_Start;    // one per level
  std::vector<td::Ref<td::GameObject>> Levels_Game;  // one root per level
  std::vector<td::Ref<td::GameObject>> CutScene;
  std::vector<td::Ref<td::GameObject>> Panels;
  std::vector<td::Ref<td::GameObject>> other_Dat;
  std::vector<td::Ref<td::GameObject>> Level_1ANIM_Cars;  // level 0's animated copies
  std::vector<td::Ref<td::GameObject>> Control_images;    // wheel, buttons, tilt
  std::vector<td::Ref<td::GameObject>> Control_images2;
  std::vector<td::Ref<td::GameObject>> BTN_SKIP;
  std::vector<td::Ref<td::GameObject>> L7;
  td::Ref<td::GameObject> UI_;
  td::Ref<td::GameObject> Emo_Hurdel;
  td::Ref<td::Camera> Gameplay_Camera;
  td::Ref<td::ChaseCamera> Chase_Camera;
  td::Ref<td::AudioSource> BG_Music;
  td::Ref<td::AudioSource> Celebration_sound;
  std::vector<td::Ref<td::AICarController>> Cars_AI_L5;
  std::vector<td::Ref<td::CarController>> Cars_AI_L52;
  std::vector<td::Ref<td::Rigidbody>> Cars_AI_Bodies;
  float startDelay = 15;
  int32_t totalChances = 20;
  td::Ref<td::Text> chanceText;
  td::Ref<td::Animation> Rewind_Animd;

  void fields(td::Fields& f) override;
  void awake() override;
  void on_enable() override;

  void UpdateChanceUI2();
  void L7_pick();
  void EnableAICarsAfterDelay();

  // Skip buttons: level 0, 2, 3, 4 and 5.
  void SKip_0();
  void SKip_1();
  void SKip_2();
  void SKip_L4();
  void SKip_3();

  void BrakeDown();
  void BrakeUp();
  void Drag_On();
  void Drag_OFF();

  // Control scheme.
  void Sterring();
  void Button();
  void Tilt();
  void controller_Chek();
  void cntrol_On_Ad();
  void hide_control_images();  // "_Hide" in the scene

  // Outcome and pause.
  void Game_Fail();
  void Game_Completed();
  void Pause_Pane();
  void Resume_();

  // Leaving the level; `adIndex` is the remote switch that gates the button's interstitial.
  void NExt();
  void ShowInterstitial_Home(int32_t adIndex);
  void ShowInterstitial_Replay(int32_t adIndex);

 private:
  // Rigid-body drag that holds a car, and the driving value.
  static constexpr float kHoldDrag = 12;
  static constexpr float kDriveDrag = 0.01f;

  void run(Steps steps);
  void run(const Step& step);

  td::Seq DelaY_Anim_Start();
  td::Seq Delay_Rewarded();
  td::Seq Delay_Chase();
  td::Seq Delay_l7_pick();
  td::Seq EnableAICarsRoutine();
  td::Seq Delay_Racing();
  // The way to a panel or out of the level, with the loading panel already up: 1.5 s, an
  // interstitial if remote switch `ad_switch` allows, 2 s more, then `then`.
  td::Seq through_loading(int32_t ad_switch, std::function<void()> then);
  void show_loading() const;
  td::Seq Delay_Fail();
  td::Seq Delay_Complete();
  td::Seq Delay_Pause();
  td::Seq Delay_Next();
  td::Seq HandleInterstitial_Home(int32_t adIndex);
  td::Seq HandleInterstitial(int32_t adIndex);

  // Race start: enables whichever computer cars are set.
  void start_race_cars();

  // Checked list entries (an error names the list and the position).
  td::GameObject& panel(int i) const;
  td::GameObject& dat(int i) const;
  td::GameObject& cut_scene(int i) const;
  td::GameObject& skip_button(int i) const;
  td::GameObject& selected_vehicle() const;
  td::CarController& selected_car() const;
  void set_drag(float drag) const;

  void enable_camera(bool on) const;
  void show_ui(bool on) const;
  void music_volume(float v) const;
  void chase(float distance, float height) const;

  // The ad manager of the start scene; its absence is named like any unset field.
  AdmobAdManager& ads();
  // Asks for an interstitial when remote switch `index` is on.
  void interstitial_if(int32_t index);
  void bottom_left_banner_if_allowed();
  // Loads a scene on the way out of the level, with the sound back on.
  void leave_to(std::string_view scene);
  void leave_to(int build_index);

  bool set_up_done_ = false;
};

}  // namespace game
