// The standard transition of every way to a panel or out of the level, and the ways out: next
// level, home and replay, with the sound back on in the scene they lead to.
#include <functional>

#include "game/menus/main_sript.h"
#include "game/menus/prefs_keys.h"
#include "game_play_fixture.h"

namespace gameplay_test {
namespace {

namespace prefs = game::prefs;

// Each transition shows the loading panel at once and ends 3.5 s later in its panel or scene;
// the interstitial, when its switch is on, comes at 1.5 s.
struct Transition {
  const char* name;
  std::function<void(GamePlay&)> act;
  int32_t interstitial_switch;
  int panel;          // Panels entry shown at the end, or -1 for a scene change
  const char* scene;  // the scene loaded at the end
  bool banner;        // bottom-left rectangle (switch 6) at once
};

const Transition kTransitions[] = {
    {"Game_Fail", [](GamePlay& g) { g.Game_Fail(); }, 21, 0, nullptr, true},
    {"Game_Completed", [](GamePlay& g) { g.Game_Completed(); }, 17, 1, nullptr, true},
    {"Pause_Pane", [](GamePlay& g) { g.Pause_Pane(); }, 14, 3, nullptr, true},
    {"NExt", [](GamePlay& g) { g.NExt(); }, 19, -1, "GM_PLay", false},
    {"Home", [](GamePlay& g) { g.ShowInterstitial_Home(22); }, 22, -1, "Main", false},
    {"Replay", [](GamePlay& g) { g.ShowInterstitial_Replay(23); }, 23, -1, "GM_PLay", false},
};

TEST_F(GamePlayTest, EveryTransitionTakesThreeAndAHalfSeconds) {
  for (bool switches : {false, true}) {
    for (const Transition& tr : kTransitions) {
      SCOPED_TRACE(std::string(tr.name) + (switches ? ", switches on" : ", switches off"));
      set_interstitial_switches(switches);
      play(3);
      GamePlay* g = &gp();
      tr.act(*g);
      EXPECT_TRUE(on(g->Panels, 2));

      run_to(3.5 - kFrame);
      EXPECT_TRUE(on(g->Panels, 2));
      EXPECT_EQ(engine.active_scene_name(), "GM_PLay");
      EXPECT_EQ(GamePlay::Instance(engine).get(), g);
      if (tr.panel >= 0) {
        EXPECT_FALSE(on(g->Panels, tr.panel));
      }

      run_to(3.5 + kFrame);
      if (tr.panel >= 0) {
        EXPECT_TRUE(on(g->Panels, tr.panel));
        EXPECT_FALSE(on(g->Panels, 2));
      } else {
        auto at = loaded_at(tr.scene);
        ASSERT_TRUE(at) << tr.scene << " never loaded";
        EXPECT_NEAR(*at, 3.5, kFrame);
        EXPECT_EQ(engine.active_scene_name(), tr.scene);
      }
      EXPECT_TRUE(at_times(ad_times("ShowAdmobInterstitialAd"),
                           switches ? std::vector<double>{1.5} : std::vector<double>{}));
      EXPECT_TRUE(at_times(ad_times("ShowAdMobRectangleBannerBottomLeft"),
                           switches && tr.banner ? std::vector<double>{0} : std::vector<double>{}));
      trace.events.clear();
    }
  }
}

TEST_F(GamePlayTest, NextFromLevelSixReloadsWithLevelSeven) {
  play(6);
  engine.set_time_scale(0.5);
  gp().NExt();
  EXPECT_EQ(engine.time().time_scale, 1);
  EXPECT_EQ(game::LevelSelection::LevelNo(engine), 7);
  run_to(3.5 + kFrame);
  auto at = loaded_at("GM_PLay");
  ASSERT_TRUE(at);
  EXPECT_NEAR(*at, 3.5, kFrame);
  EXPECT_EQ(trace.of("scene").back()["index"], *engine.scenes().index_of("GM_PLay"));
  // The new controller set up level 7.
  EXPECT_TRUE(on(gp().Levels_Game, 7));
  EXPECT_FALSE(on(gp().Levels_Game, 6));
}

TEST_F(GamePlayTest, NextFromTheLastLevelGoesHomeAtOnceWithoutAdvert) {
  set_interstitial_switches(true);
  play(7);
  gp().NExt();
  EXPECT_EQ(store().get_int(prefs::kProf), 33);
  engine.frame(1.0 / 60);
  EXPECT_EQ(engine.active_scene_name(), "Main");
  EXPECT_EQ(game::LevelSelection::LevelNo(engine), 7);
  run_to(5);
  EXPECT_TRUE(trace.ads("ShowAdmobInterstitialAd").empty());
}

TEST_F(GamePlayTest, ReplayKeepsTheLevelAndHomeMarksTheMenu) {
  play(3);
  gp().Game_Fail();
  run_to(4);
  ASSERT_TRUE(press("Canvas/Failed_Panel/Replay"));
  run_to(8);
  EXPECT_EQ(game::LevelSelection::LevelNo(engine), 3);
  EXPECT_NEAR(loaded_at("GM_PLay").value_or(0), 7.5, kFrame);
  EXPECT_TRUE(on(gp().Levels_Game, 3));
  EXPECT_EQ(store().get_int(prefs::kProf), 0);

  gp().Game_Completed();
  run_to(12);
  ASSERT_TRUE(press("Canvas/Complete_Panel/Home"));
  run_to(16);
  EXPECT_EQ(engine.active_scene_name(), "Main");
  // The menu found the marker: it opened on its main panel and cleared it.
  auto* menu = dynamic_cast<game::MainSript*>(engine.find_behaviour("MainSript"));
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->Panels_.at(game::MainSript::kMainPanel)->active_self());
  EXPECT_FALSE(menu->Panels_.at(game::MainSript::kProfilePanel)->active_self());
  EXPECT_EQ(store().get_int(prefs::kProf), 0);
  EXPECT_EQ(game::LevelSelection::LevelNo(engine), 3);
}

// Leaving from the pause panel used to carry its mute into the next scene. Pause still mutes
// until the scene changes; the next scene has its sound.
TEST_F(GamePlayTest, LeavingFromPauseBringsTheSoundBack) {
  struct Case {
    const char* button;
    bool complete_first;  // the level is completed during the pause, then left by Next
    const char* scene;
    int level;
    bool at_once;  // Next after the last level does not wait
  };
  const Case cases[] = {
      {"Canvas/Pause_Panel/Home", false, "Main", 3, false},
      {"Canvas/Pause_Panel/Replay", false, "GM_PLay", 3, false},
      {"Canvas/Complete_Panel/Next", true, "GM_PLay", 3, false},
      {"Canvas/Complete_Panel/Next", true, "Main", 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " in level " + std::to_string(c.level));
    play(c.level);
    gp().Pause_Pane();
    run_to(4);
    EXPECT_EQ(td::audio(engine).listener_volume(), 0);
    if (c.complete_first) {
      gp().Game_Completed();
      run_to(8);
    }
    ASSERT_TRUE(press(c.button));
    const double pressed = now();
    if (!c.at_once) {
      run_to(pressed + 3.5 - kFrame);
      EXPECT_EQ(td::audio(engine).listener_volume(), 0);  // still muted on the way out
      EXPECT_FALSE(loaded_at(c.scene));
    }
    run_to(pressed + (c.at_once ? 0 : 3.5) + kFrame);
    ASSERT_TRUE(loaded_at(c.scene)) << c.scene;
    EXPECT_EQ(engine.active_scene_name(), c.scene);
    EXPECT_EQ(td::audio(engine).listener_volume(), 1);
  }
}

}  // namespace
}  // namespace gameplay_test
