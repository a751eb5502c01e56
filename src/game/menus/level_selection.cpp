/*
 * Saved progress is only read here: UnlockLevels opens entries and never locks one again.
 * LevelSelect puts the chosen number into the engine's game state before it starts the timed
 * sequence that ends in the scene load.
 */
#include "game/menus/level_selection.h"

#include "game/ads/remote_switches.h"
#include "game/flow/level_checks.h"
#include "game/flow/scene_names.h"
#include "game/menus/menu_ads.h"
#include "game/menus/prefs_keys.h"
#include "platform/store/store_service.h"
#include "platform/ui/button.h"

namespace game {

namespace sw = remote_switch;

void LevelSelection::fields(td::Fields& f) {
  f("Lockbtn", Lockbtn);
  f("UnLockbtn", UnLockbtn);
  f("UnLockbtn2", UnLockbtn2);
  f("LevelPanel", LevelPanel);
  f("LoadingPanel", LoadingPanel);
  f.on("UnlockLevels", this, &LevelSelection::UnlockLevels);
  f.on("LevelSelect", this, &LevelSelection::LevelSelect);
}

// The screen is built once per scene load; it does not refresh while it stays open.
void LevelSelection::on_enable() {
  if (started_) return;
  // Set before the work, so a failure in UnlockLevels is not retried at a later enable.
  started_ = true;
  engine().set_time_scale(1);
  UnlockLevels();
}

void LevelSelection::UnlockLevels() {
  const td::Store& store = td::store(engine());
  for (size_t p = 0; p < UnLockbtn.size(); ++p) {
    // An absent key reads as 0, so that position keeps the look the scene gave it.
    if (prefs::unlock_level(static_cast<int32_t>(p)).get(store) != 1) continue;
    td::GameObject& level = checks::get(UnLockbtn, p, "UnLockbtn");
    auto* button = level.get_component<td::Button>();
    if (!button) throw td::MissingReference(level.path() + " has no Button");
    button->set_interactable(true);
    checks::get(UnLockbtn2, p, "UnLockbtn2").set_active(false);
    checks::get(Lockbtn, p, "Lockbtn").set_active(false);
    // Reached only for opened positions; a repeat just hides the same overlay again.
    if (prefs::blue().get(store) == kLastLevelDone)
      checks::get(UnLockbtn2, kBlueOverlay, "UnLockbtn2").set_active(false);
  }
}

void LevelSelection::LevelSelect(int32_t No) {
  LevelNo(engine()) = No;
  checks::get(LevelPanel, "LevelPanel").set_active(false);
  checks::get(LoadingPanel, "LoadingPanel").set_active(true);
  start(Delay_Laod1());
  menu_ads::bottom_left_banner_if_allowed(engine());
}

td::Seq LevelSelection::Delay_Laod1() {
  // Gameplay loads about 3.5 seconds after the press: 1.5 before the interstitial request and 2
  // after it, whether or not the switch lets an advert show.
  co_await td::wait(1.5);
  menu_ads::interstitial_if(engine(), sw::kLevelChosenInterstitial);
  co_await td::wait(2);
  engine().load_scene(scene::kGamePlay);
}

}  // namespace game
