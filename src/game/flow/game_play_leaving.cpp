// The ways out of a level: the next level, home to the menu, or the same level again. Each
// goes through the loading panel, except Next after the last level.
#include "game/ads/admob_ad_manager.h"
#include "game/ads/remote_switches.h"
#include "game/flow/game_play.h"
#include "game/flow/level_checks.h"
#include "game/flow/scene_names.h"
#include "game/menus/level_selection.h"
#include "game/menus/prefs_keys.h"
#include "platform/audio/audio_system.h"
#include "platform/store/store_service.h"

namespace game {

// Leaving from the pause panel would otherwise carry its mute into the menu or the next
// level: the sound comes back with the load.
void GamePlay::leave_to(std::string_view scene) {
  td::audio(engine()).set_listener_volume(1);
  engine().load_scene(scene);
}

void GamePlay::leave_to(int build_index) {
  td::audio(engine()).set_listener_volume(1);
  engine().load_scene(build_index);
}

void GamePlay::NExt() {
  engine().set_time_scale(1);
  show_loading();
  const auto levels = static_cast<int64_t>(Levels_Game.size());
  if (LevelSelection::LevelNo(engine()) < levels - 1) {
    ++LevelSelection::LevelNo(engine());
    start(Delay_Next());
  } else {
    // After the last level: straight home, with no advert.
    leave_to(scene::kMain);
    prefs::prof().set(td::store(engine()), 33);
  }
}

td::Seq GamePlay::Delay_Next() {
  return through_loading(remote_switch::kNextLevelInterstitial,
                         [this] { leave_to(engine().active_scene_index()); });
}

void GamePlay::ShowInterstitial_Home(int32_t adIndex) {
  show_loading();
  start(HandleInterstitial_Home(adIndex));
}

td::Seq GamePlay::HandleInterstitial_Home(int32_t adIndex) {
  return through_loading(adIndex, [this] {
    leave_to(scene::kMain);
    // Tells the menu to open on its main panel.
    prefs::prof().set(td::store(engine()), 33);
  });
}

// The same level again: LevelNo stays.
void GamePlay::ShowInterstitial_Replay(int32_t adIndex) {
  show_loading();
  start(HandleInterstitial(adIndex));
}

td::Seq GamePlay::HandleInterstitial(int32_t adIndex) {
  return through_loading(adIndex, [this] { leave_to(engine().active_scene_index()); });
}

}  // namespace game
