// The whole campaign as a player meets it: launch, splash, policy, the menu's level selection,
// then every level in turn, each driven by the autopilot and left with Next, back to the menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/module_seams.h"
#include "game/flow/game_play.h"
#include "game/flow/game_play_slots.h"
#include "game/menus/level_selection.h"
#include "game/menus/prefs_keys.h"
#include "game_test_support.h"
#include "platform/store/store_service.h"
#include "platform/ui/player_input.h"

namespace {

struct Campaign : ::testing::Test {
  td::Engine engine;
  game::test::Events trace;

  void SetUp() override {
    game::test::register_everything(engine.registry());
    td::install_store(engine, td::Store::in_memory());
    engine.scenes().load_build_list(TD_ASSETS_DIR "/scenes/build.json");
    engine.set_trace(&trace);
    td::set_log_echo(false);
  }
  void TearDown() override { td::set_log_echo(true); }

  // Runs frames until `done` holds; false after `limit` seconds of real time.
  bool run_until(const std::function<bool()>& done, double limit) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
      if (done()) return true;
      engine.frame(1.0 / 60);
    }
    return done();
  }
  bool press(const char* path) {
    td::GameObject* o = engine.find(path);
    return o && o->active_in_hierarchy() && td::press(*o).done;
  }
  bool in(const char* scene) const { return engine.active_scene_name() == scene; }
};

TEST_F(Campaign, EveryLevelInTurnFromLaunchBackToTheMenu) {
  engine.load_scene_now("Start");
  ASSERT_TRUE(run_until([&] { return in("PP") && press("PP_Panel/Accept"); }, 30));
  // A first launch opens the profile editor first; its Save leads to the main panel.
  ASSERT_TRUE(run_until([&] { return in("Main"); }, 30));
  run_until([&] { return press("Menu/Profile_Panel/Save"); }, 2);
  ASSERT_TRUE(run_until([&] { return press("Menu/Main_Panel/Play"); }, 10));
  ASSERT_TRUE(run_until([&] { return press("Menu/Level_Screen/Levels/Level_1"); }, 10));

  td::Store& store = td::store(engine);
  uint64_t left = engine.scene_generation();  // the scene each level must come after
  for (int level = 0; level < 8; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(run_until(
        [&] {
          return in("GM_PLay") && engine.scene_generation() > left &&
                 game::GamePlay::Instance(engine) &&
                 game::LevelSelection::LevelNo(engine) == level &&
                 app::set_autopilot(engine, true).effect == app::Effect::done;
        },
        15));
    game::GamePlay& gp = *game::GamePlay::Instance(engine);
    const auto panel_up = [&](int p) { return gp.Panels.at(p) && gp.Panels.at(p)->active_self(); };
    ASSERT_TRUE(run_until(
        [&] {
          return panel_up(game::slot::panel::kComplete) || panel_up(game::slot::panel::kFailed);
        },
        300));
    ASSERT_TRUE(panel_up(game::slot::panel::kComplete)) << "the level failed";
    EXPECT_EQ(game::prefs::unlock_level(level).get(store), 1);
    EXPECT_EQ(game::prefs::total_cash().get(store), 1000 * (level + 1));
    left = engine.scene_generation();
    ASSERT_TRUE(press("Canvas/Complete_Panel/Next"));
  }
  EXPECT_TRUE(run_until([&] { return in("Main"); }, 10));
  EXPECT_EQ(game::prefs::total_cash().get(store), 8000);
}

}  // namespace
