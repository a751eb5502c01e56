// How a level ends, and pause: what each call switches at once, pays and records, and the
// panel it leads to.
#include "game/menus/prefs_keys.h"
#include "game_play_fixture.h"

namespace gameplay_test {
namespace {

namespace prefs = game::prefs;

TEST_F(GamePlayTest, CompletingTwicePaysTwice) {
  play(3);
  store().set_int(prefs::kTotalCash, 500);
  gp().Game_Completed();
  EXPECT_EQ(store().get_int(prefs::kTotalCash), 1500);
  EXPECT_EQ(store().get_int(prefs::unlock_level_key(3)), 1);
  gp().Game_Completed();
  EXPECT_EQ(store().get_int(prefs::kTotalCash), 2500);
  EXPECT_EQ(store().get_int(prefs::unlock_level_key(3)), 1);
  EXPECT_EQ(store().get_int(prefs::kBlue), 0);
  EXPECT_EQ(store().get_int(prefs::unlock_level_key(2)), 0);
}

// Per level: the celebration sound (levels 2 and 5) and "Blue" (level 7).
TEST_F(GamePlayTest, CompletionSoundAndKeysPerLevel) {
  for (int level = 0; level < kLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    play(level);
    GamePlay& g = gp();
    g.Game_Completed();
    EXPECT_EQ(g.Celebration_sound->is_playing(), level == 2 || level == 5);
    EXPECT_EQ(store().get_int(prefs::unlock_level_key(level)), 1);
    EXPECT_EQ(store().get_int(prefs::kBlue), level == 7 ? 7 : 0);
    EXPECT_EQ(store().get_int(prefs::kTotalCash), 1000 * (level + 1));
  }
}

TEST_F(GamePlayTest, CompletionHoldsTheCarAndShowsTheCompletePanel) {
  play(1);
  GamePlay& g = gp();
  g.other_Dat.at(kPlayTimeEntry)->set_active(true);
  g.Game_Completed();
  EXPECT_TRUE(on(g.Levels_Game, 1));  // the level stays up
  EXPECT_FALSE(on(g.other_Dat, kPlayTimeEntry));
  EXPECT_TRUE(on(g.Panels, 2));
  EXPECT_NEAR(body().settings.drag, 12, 1e-6);
  run_to(3.5 + kFrame);
  EXPECT_TRUE(on(g.Panels, 1));
  EXPECT_FALSE(on(g.Panels, 2));
}

TEST_F(GamePlayTest, FailureHidesTheLevelAndShowsTheFailedPanel) {
  play(1);
  GamePlay& g = gp();
  g.other_Dat.at(kPlayTimeEntry)->set_active(true);
  g.Game_Fail();
  EXPECT_FALSE(on(g.Levels_Game, 1));
  EXPECT_FALSE(on(g.other_Dat, kPlayTimeEntry));
  EXPECT_TRUE(on(g.Panels, 2));
  EXPECT_NEAR(body().settings.drag, 12, 1e-6);
  run_to(3.5 + kFrame);
  EXPECT_TRUE(on(g.Panels, 0));
  EXPECT_FALSE(on(g.Panels, 1));
  EXPECT_FALSE(on(g.Panels, 2));
}

// Pause keeps time running: the car is held by drag, the sound muted, level 5's countdown
// stopped. Resume undoes it; only level 5 restarts the countdown.
TEST_F(GamePlayTest, PauseAndResume) {
  struct Case {
    int level;
    bool countdown_after_resume;
  };
  for (const Case& c : {Case{5, true}, Case{3, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    play(c.level);
    GamePlay& g = gp();
    run_to(30);  // past the opening: the driving UI is up
    game::PlayerHealthTimer::timerActive(engine) = true;
    ASSERT_TRUE(press("Canvas/Driving_UI/Pause"));
    EXPECT_EQ(td::audio(engine).listener_volume(), 0);
    EXPECT_FALSE(game::PlayerHealthTimer::timerActive(engine));
    EXPECT_FALSE(on(g.other_Dat, kPlayTimeEntry));
    EXPECT_NEAR(body().settings.drag, 12, 1e-6);
    EXPECT_TRUE(on(g.Panels, 2));
    EXPECT_EQ(engine.time().time_scale, 1);

    run_to(33.5 - kFrame);
    EXPECT_FALSE(on(g.Panels, 3));
    run_to(33.5 + kFrame);
    EXPECT_TRUE(on(g.Panels, 3));
    EXPECT_FALSE(on(g.Panels, 2));

    game::PlayerHealthTimer::timerActive(engine) = false;
    ASSERT_TRUE(press("Canvas/Pause_Panel/Resume"));
    EXPECT_EQ(td::audio(engine).listener_volume(), 1);
    EXPECT_EQ(game::PlayerHealthTimer::timerActive(engine), c.countdown_after_resume);
    EXPECT_TRUE(on(g.other_Dat, kPlayTimeEntry));
    EXPECT_NEAR(body().settings.drag, 0.01, 1e-6);
    EXPECT_FALSE(on(g.Panels, 3));
    auto hides = trace.ads("HideAdmobBottomLeftBanner");
    EXPECT_NEAR(hides.back()["t"].get<double>() - level_start, now(), 1e-9);
  }
}

// Nothing stops a second ending: each call runs all of its steps and its own sequence.
TEST_F(GamePlayTest, EndingsRunWhateverTheState) {
  set_interstitial_switches(true);
  play(1);
  GamePlay& g = gp();
  g.Pause_Pane();
  run_to(1);
  g.Game_Fail();
  run_to(2);
  g.Game_Completed();
  run_to(10);
  EXPECT_TRUE(on(g.Panels, 0));
  EXPECT_TRUE(on(g.Panels, 1));
  EXPECT_TRUE(on(g.Panels, 3));
  EXPECT_TRUE(at_times(ad_times("ShowAdmobInterstitialAd"), {1.5, 2.5, 3.5}));
  EXPECT_TRUE(at_times(ad_times("ShowAdMobRectangleBannerBottomLeft"), {0, 1, 2}));
}

}  // namespace
}  // namespace gameplay_test
