// How a level ends (failure or completion) and the pause panel. Every way to a panel goes
// through the loading panel: 1.5 s, an interstitial if its switch allows, 2 s more.
#include "game/ads/admob_ad_manager.h"
#include "game/ads/remote_switches.h"
#include "game/driving/player_health_timer.h"
#include "game/flow/game_play.h"
#include "game/flow/game_play_slots.h"
#include "game/flow/level_checks.h"
#include "game/menus/level_selection.h"
#include "game/menus/prefs_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/store/store_service.h"

namespace game {

namespace sw = remote_switch;

AdmobAdManager& GamePlay::ads() {
  return checks::get(AdmobAdManager::instance(engine()), "AdmobAdManager::instance");
}

void GamePlay::interstitial_if(int32_t index) {
  AdmobAdManager& manager = ads();
  if (sw::on(engine(), index)) manager.ShowAdmobInterstitialAd();
}

void GamePlay::bottom_left_banner_if_allowed() {
  AdmobAdManager& manager = ads();
  if (sw::on(engine(), sw::kBottomLeftRectangle)) manager.ShowAdMobRectangleBannerBottomLeft();
}

td::Seq GamePlay::through_loading(int32_t ad_switch, std::function<void()> then) {
  co_await td::wait(1.5);
  interstitial_if(ad_switch);
  co_await td::wait(2);
  then();
}

// Callers may end a level more than once; every call runs all of its steps.
void GamePlay::Game_Fail() {
  checks::get(Levels_Game, LevelSelection::LevelNo(engine()), "Levels_Game").set_active(false);
  dat(slot::dat::kPlayTime).set_active(false);
  show_loading();
  set_drag(kHoldDrag);
  start(Delay_Fail());
}

td::Seq GamePlay::Delay_Fail() {
  bottom_left_banner_if_allowed();
  return through_loading(sw::kLevelFailInterstitial, [this] {
    panel(slot::panel::kFailed).set_active(true);
    panel(slot::panel::kLoading).set_active(false);
  });
}

// Completion leaves the level's objects up and pays on every call.
void GamePlay::Game_Completed() {
  const int32_t level = LevelSelection::LevelNo(engine());
  if (level == 5 || level == 2) checks::get(Celebration_sound, "Celebration_sound").play();
  dat(slot::dat::kPlayTime).set_active(false);
  show_loading();
  set_drag(kHoldDrag);
  td::Store& store = td::store(engine());
  prefs::unlock_level(level).set(store, 1);
  prefs::add_cash(store, prefs::kCashPerLevel);
  if (level == 7) prefs::blue().set(store, 7);
  start(Delay_Complete());
}

td::Seq GamePlay::Delay_Complete() {
  bottom_left_banner_if_allowed();
  return through_loading(sw::kLevelCompleteInterstitial, [this] {
    panel(slot::panel::kLoading).set_active(false);
    panel(slot::panel::kComplete).set_active(true);
  });
}

// Pause leaves the time scale alone: the world runs on, the car is held by drag and the
// sound is muted.
void GamePlay::Pause_Pane() {
  td::audio(engine()).set_listener_volume(0);
  PlayerHealthTimer::timerActive(engine()) = false;
  dat(slot::dat::kPlayTime).set_active(false);
  set_drag(kHoldDrag);
  show_loading();
  start(Delay_Pause());
  bottom_left_banner_if_allowed();
}

td::Seq GamePlay::Delay_Pause() {
  return through_loading(sw::kPauseInterstitial, [this] {
    panel(slot::panel::kLoading).set_active(false);
    panel(slot::panel::kPause).set_active(true);
  });
}

void GamePlay::Resume_() {
  td::audio(engine()).set_listener_volume(1);
  if (LevelSelection::LevelNo(engine()) == 5) PlayerHealthTimer::timerActive(engine()) = true;
  dat(slot::dat::kPlayTime).set_active(true);
  set_drag(kDriveDrag);
  panel(slot::panel::kPause).set_active(false);
  ads().HideAdmobBottomLeftBanner();
}

}  // namespace game
