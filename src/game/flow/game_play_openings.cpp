// Level openings with their skip buttons, the rewarded advert after a skip, and level 6's
// pick-up placement.
#include "game/ads/admob_ad_manager.h"
#include "game/ads/remote_switches.h"
#include "game/driving/player.h"
#include "game/flow/game_play.h"
#include "game/flow/level_checks.h"
#include "game/menus/garage.h"
#include "game/menus/level_selection.h"
#include "platform/audio/audio_source.h"

namespace game {

// Each opening ends by itself when its skip window closes; a skip before that has already
// made the same switches, so running them again changes nothing.
td::Seq GamePlay::DelaY_Anim_Start() {
  switch (LevelSelection::LevelNo(engine())) {
    case 0:
      co_await td::wait(4);
      skip_button(0).set_active(true);
      co_await td::wait(34.2);
      skip_button(0).set_active(false);
      cut_scene(0).set_active(false);
      enable_camera(true);
      show_ui(true);
      dat(0).set_active(true);
      dat(8).set_active(true);
      break;
    case 3:
      dat(13).set_active(false);
      music_volume(0);
      show_ui(false);
      enable_camera(false);
      co_await td::wait(2);
      skip_button(2).set_active(true);
      co_await td::wait(23.5);
      skip_button(2).set_active(false);
      cut_scene(2).set_active(false);
      dat(3).set_active(true);
      enable_camera(true);
      music_volume(0.5f);
      dat(12).set_active(false);
      show_ui(true);
      break;
    case 4:
      co_await td::wait(2);
      skip_button(4).set_active(true);
      co_await td::wait(23.1);
      checks::child(selected_vehicle(), 2).set_active(true);
      skip_button(4).set_active(false);
      cut_scene(2).set_active(false);
      dat(3).set_active(true);
      show_ui(true);
      enable_camera(true);
      break;
    case 5:
      checks::child(selected_vehicle(), 2).set_active(false);
      co_await td::wait(2);
      skip_button(3).set_active(true);
      co_await td::wait(14);
      checks::child(selected_vehicle(), 2).set_active(true);
      skip_button(3).set_active(false);
      music_volume(0.5f);
      dat(kPlayTime).set_active(true);
      cut_scene(4).set_active(false);
      show_ui(true);
      enable_camera(true);
      break;
    case 7:
      checks::get(BG_Music, "BG_Music").stop();
      co_await td::wait(8);
      checks::get(BG_Music, "BG_Music").play();
      dat(16).set_active(true);
      cut_scene(7).set_active(false);
      show_ui(true);
      enable_camera(true);
      break;
    default:
      break;
  }
}

// The skip handlers leave the skip button up: the opening's own last step hides it, and each
// further press skips again and asks for another advert.
void GamePlay::SKip_0() {
  panel(kLoadingPanel).set_active(true);
  cut_scene(0).set_active(false);
  enable_camera(true);
  show_ui(true);
  dat(0).set_active(true);
  dat(8).set_active(true);
  start(Delay_Rewarded());
}

void GamePlay::SKip_1() {
  cut_scene(5).set_active(false);
  enable_camera(true);
  show_ui(true);
  start(Delay_Racing());
  start(Delay_Rewarded());
}

void GamePlay::SKip_2() {
  dat(12).set_active(false);
  cut_scene(1).set_active(false);
  dat(3).set_active(true);
  enable_camera(true);
  music_volume(0.5f);
  show_ui(true);
  start(Delay_Rewarded());
}

void GamePlay::SKip_L4() {
  checks::child(selected_vehicle(), 2).set_active(true);
  cut_scene(2).set_active(false);
  dat(3).set_active(true);
  show_ui(true);
  enable_camera(true);
  start(Delay_Rewarded());
}

// The car's child 2 stays hidden until level 5's opening ends by itself.
void GamePlay::SKip_3() {
  music_volume(0.5f);
  cut_scene(4).set_active(false);
  show_ui(true);
  enable_camera(true);
  start(Delay_Rewarded());
  start(Delay_Chase());
}

// The skip is already done; the advert is a courtesy and no reward is read back.
td::Seq GamePlay::Delay_Rewarded() {
  dat(11).set_active(false);
  panel(kLoadingPanel).set_active(true);
  co_await td::wait(2);
  AdmobAdManager& manager = ads();
  if (remote_switch::on(engine(), remote_switch::kRewardedVideo)) manager.ShowRewardedVideoAd();
  co_await td::wait(3);
  panel(kLoadingPanel).set_active(false);
}

td::Seq GamePlay::Delay_Chase() {
  co_await td::wait(7);
  dat(kPlayTime).set_active(true);
}

// The player car deactivates itself right after asking, so this runs on the controller.
void GamePlay::L7_pick() {
  start(Delay_l7_pick());
}

td::Seq GamePlay::Delay_l7_pick() {
  panel(kPickUpPanel).set_active(true);
  co_await td::wait(0.1);
  const td::GameObject& spot = checks::get(L7, 0, "L7");
  selected_vehicle().set_position(spot.position());
  selected_vehicle().set_rotation(spot.rotation());
  co_await td::wait(0.1);
  checks::get(Instance(engine()), "Instance").selected_vehicle().set_active(true);
  co_await td::wait(1);
  panel(kPickUpPanel).set_active(false);
  enable_camera(false);
  show_ui(false);
  // Looked up at each step: nothing held across a wait.
  auto player = [this]() -> game::Player& {
    return checks::get(playerscript, Garage::_index(engine()), "playerscript");
  };
  checks::get(player().L7_Anim_pick, "L7_Anim_pick").set_active(true);
  co_await td::wait(19);
  checks::get(player().Driver_, "Driver_").set_active(true);
  enable_camera(true);
  show_ui(true);
  checks::get(player().L7_Anim_pick, "L7_Anim_pick").set_active(false);
  set_drag(kDriveDrag);
  checks::get(L7, 4, "L7").set_active(true);
}

}  // namespace game
