// Level openings with their skip buttons, the rewarded advert after a skip, and level 6's
// pick-up placement.
#include "game/ads/admob_ad_manager.h"
#include "game/ads/remote_switches.h"
#include "game/driving/player.h"
#include "game/flow/game_play.h"
#include "game/flow/game_play_levels.h"
#include "game/flow/game_play_slots.h"
#include "game/flow/level_checks.h"
#include "game/menus/garage.h"
#include "game/menus/level_selection.h"
#include "platform/audio/audio_source.h"

namespace game {

// Each opening ends by itself when its skip window closes; a skip before that has already
// made the same switches, so running them again changes nothing.
td::Seq GamePlay::DelaY_Anim_Start() {
  const OpeningScript* script = opening_script(LevelSelection::LevelNo(engine()));
  if (!script) co_return;
  run(script->before);
  co_await td::wait(script->first_wait);
  run(script->middle);
  if (script->window <= 0) co_return;
  co_await td::wait(script->window);
  run(script->after);
}

// The skip handlers leave the skip button up: the opening's own last step hides it, and each
// further press skips again and asks for another advert.
void GamePlay::SKip_0() {
  run(kSkip0Steps);
  start(Delay_Rewarded());
}

void GamePlay::SKip_1() {
  run(kSkip1Steps);
  start(Delay_Racing());
  start(Delay_Rewarded());
}

void GamePlay::SKip_2() {
  run(kSkip2Steps);
  start(Delay_Rewarded());
}

void GamePlay::SKip_L4() {
  run(kSkipL4Steps);
  start(Delay_Rewarded());
}

// The car's doors stay hidden until level 5's opening ends by itself.
void GamePlay::SKip_3() {
  run(kSkip3Steps);
  start(Delay_Rewarded());
  start(Delay_Chase());
}

// The skip is already done; the advert is a courtesy and no reward is read back.
td::Seq GamePlay::Delay_Rewarded() {
  dat(slot::dat::kHiddenForAdvert).set_active(false);
  show_loading();
  co_await td::wait(2);
  AdmobAdManager& manager = ads();
  if (remote_switch::on(engine(), remote_switch::kRewardedVideo)) manager.ShowRewardedVideoAd();
  co_await td::wait(3);
  panel(slot::panel::kLoading).set_active(false);
}

td::Seq GamePlay::Delay_Chase() {
  co_await td::wait(7);
  dat(slot::dat::kPlayTime).set_active(true);
}

// The player car deactivates itself right after asking, so this runs on the controller.
void GamePlay::L7_pick() {
  start(Delay_l7_pick());
}

td::Seq GamePlay::Delay_l7_pick() {
  panel(slot::panel::kPickUp).set_active(true);
  co_await td::wait(0.1);
  const td::GameObject& spot = checks::get(L7, slot::l7::kAfterPickUpSpot, "L7");
  selected_vehicle().set_position(spot.position());
  selected_vehicle().set_rotation(spot.rotation());
  co_await td::wait(0.1);
  checks::get(Instance(engine()), "Instance").selected_vehicle().set_active(true);
  co_await td::wait(1);
  panel(slot::panel::kPickUp).set_active(false);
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
  checks::get(L7, slot::l7::kShownAfterPickUp, "L7").set_active(true);
}

}  // namespace game
