// Level openings: when each skip button shows and hides, what the opening's end switches, and
// what a skip does on the way (loading panel, rewarded advert).
#include "game_play_fixture.h"

namespace gameplay_test {
namespace {

// The skip window of each level with a skippable opening: the button shows at `shows` and the
// opening ends by itself at `ends`, hiding the button and bringing the driving view.
struct Window {
  int level;
  int button;  // BTN_SKIP entry
  double shows, ends;
  int cut_scene_ended;  // CutScene entry the opening's end deactivates
  int dat_on;           // other_Dat entry the opening's end activates
};

const Window kWindows[] = {
    // level  button  shows  ends        cut-scene  other_Dat
    {0, 0, 4, 38.2, 0, 8},
    {3, 2, 2, 25.5, 2, 3},
    {4, 4, 2, 25.1, 2, 3},
    {5, 3, 2, 16, 4, kPlayTimeEntry},
};

TEST_F(GamePlayTest, SkipButtonsShowAndHideWithTheirWindow) {
  for (const Window& w : kWindows) {
    SCOPED_TRACE("level " + std::to_string(w.level));
    play(w.level);
    GamePlay& g = gp();
    EXPECT_FALSE(on(g.BTN_SKIP, w.button));
    run_to(w.shows - kFrame);
    EXPECT_FALSE(on(g.BTN_SKIP, w.button));
    run_to(w.shows + kFrame);
    EXPECT_TRUE(on(g.BTN_SKIP, w.button));
    EXPECT_TRUE(on(g.CutScene, w.cut_scene_ended));
    EXPECT_FALSE(camera_on());
    EXPECT_FALSE(ui_on());

    run_to(w.ends - kFrame);
    EXPECT_TRUE(on(g.BTN_SKIP, w.button));
    EXPECT_FALSE(on(g.other_Dat, w.dat_on));
    run_to(w.ends + kFrame);
    EXPECT_FALSE(on(g.BTN_SKIP, w.button));
    EXPECT_FALSE(on(g.CutScene, w.cut_scene_ended));
    EXPECT_TRUE(on(g.other_Dat, w.dat_on));
    EXPECT_TRUE(camera_on());
    EXPECT_TRUE(ui_on());
    for (int b = 0; b < 5; ++b) EXPECT_FALSE(on(g.BTN_SKIP, b)) << "button " << b;
    EXPECT_TRUE(trace.ads("ShowRewardedVideoAd").empty());
    EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
  }
}

// Level 0, skip pressed at 10 s: the cut-scene ends at once, the loading panel covers 5 s with
// the rewarded advert at 12 s when switch 3 allows, and the opening's own end at 38.2 s still
// hides the button.
TEST_F(GamePlayTest, LevelZeroSkipAtTenSeconds) {
  for (bool rewarded : {true, false}) {
    SCOPED_TRACE(rewarded ? "switch 3 on" : "switch 3 off");
    set_switch(3, rewarded);
    play(0);
    GamePlay& g = gp();
    run_to(10);
    ASSERT_TRUE(press("Canvas/SkipButtons/Skip_Level1"));
    EXPECT_FALSE(on(g.CutScene, 0));
    EXPECT_TRUE(camera_on());
    EXPECT_TRUE(ui_on());
    EXPECT_TRUE(on(g.other_Dat, 0));
    EXPECT_TRUE(on(g.other_Dat, 8));
    EXPECT_FALSE(on(g.other_Dat, 11));
    EXPECT_TRUE(on(g.Panels, 2));
    EXPECT_TRUE(on(g.BTN_SKIP, 0));  // only the opening hides it

    run_to(15 - kFrame);
    EXPECT_TRUE(on(g.Panels, 2));
    run_to(15 + kFrame);
    EXPECT_FALSE(on(g.Panels, 2));
    EXPECT_TRUE(at_times(ad_times("ShowRewardedVideoAd"),
                         rewarded ? std::vector<double>{12} : std::vector<double>{}));

    run_to(38.2 - kFrame);
    EXPECT_TRUE(on(g.BTN_SKIP, 0));
    run_to(38.2 + kFrame);
    EXPECT_FALSE(on(g.BTN_SKIP, 0));
    EXPECT_TRUE(camera_on());
    EXPECT_TRUE(on(g.other_Dat, 8));
  }
}

// Each press repeats the skip and asks for another advert.
TEST_F(GamePlayTest, EveryPressAsksForAnotherRewardedAdvert) {
  set_switch(3, true);
  play(0);
  run_to(5);
  ASSERT_TRUE(press("Canvas/SkipButtons/Skip_Level1"));
  run_to(6);
  ASSERT_TRUE(press("Canvas/SkipButtons/Skip_Level1"));
  run_to(10 + kFrame);
  EXPECT_TRUE(at_times(ad_times("ShowRewardedVideoAd"), {7, 8}));
  // The sequences run side by side: the first one's end hides the panel under the second.
  EXPECT_FALSE(on(gp().Panels, 2));
}

// Level 3's skip ends a different cut-scene than the opening's own end does.
TEST_F(GamePlayTest, LevelThreeSkipEndsCutSceneOne) {
  play(3);
  GamePlay& g = gp();
  EXPECT_FALSE(on(g.other_Dat, 13));
  EXPECT_NEAR(g.BG_Music->volume(), 0, 1e-6);
  run_to(5);
  ASSERT_TRUE(press("Canvas/SkipButtons/Skip_Level4"));
  EXPECT_FALSE(on(g.CutScene, 1));
  EXPECT_TRUE(on(g.CutScene, 2));
  EXPECT_FALSE(on(g.other_Dat, 12));
  EXPECT_TRUE(on(g.other_Dat, 3));
  EXPECT_TRUE(camera_on());
  EXPECT_TRUE(ui_on());
  EXPECT_NEAR(g.BG_Music->volume(), 0.5, 1e-6);
  run_to(25.5 + kFrame);
  EXPECT_FALSE(on(g.CutScene, 2));
}

TEST_F(GamePlayTest, LevelFourSkipShowsTheCarsThirdChild) {
  play(4);
  GamePlay& g = gp();
  EXPECT_FALSE(vehicle().child(2)->active_self());
  run_to(3);
  ASSERT_TRUE(press("Canvas/SkipButtons/Skip_Level5"));
  EXPECT_TRUE(vehicle().child(2)->active_self());
  EXPECT_FALSE(on(g.CutScene, 2));
  EXPECT_TRUE(on(g.other_Dat, 3));
  EXPECT_TRUE(ui_on());
  EXPECT_TRUE(camera_on());
}

// Level 5: the play-time object comes 7 s after a skip, or when the window closes at 16 s if
// that is sooner. The car's third child waits for the window either way.
TEST_F(GamePlayTest, LevelFiveSkipBringsThePlayTimeObjectLater) {
  struct Case {
    double skip_at, play_time_at;
  };
  for (const Case& c : {Case{3, 10}, Case{8, 15}, Case{12, 16}}) {
    SCOPED_TRACE("skip at " + std::to_string(c.skip_at));
    play(5);
    GamePlay& g = gp();
    run_to(c.skip_at);
    ASSERT_TRUE(press("Canvas/SkipButtons/Skip_Level6"));
    EXPECT_FALSE(on(g.CutScene, 4));
    EXPECT_TRUE(camera_on());
    EXPECT_NEAR(g.BG_Music->volume(), 0.5, 1e-6);
    EXPECT_FALSE(vehicle().child(2)->active_self());
    run_to(c.play_time_at - kFrame);
    EXPECT_FALSE(on(g.other_Dat, kPlayTimeEntry));
    run_to(c.play_time_at + kFrame);
    EXPECT_TRUE(on(g.other_Dat, kPlayTimeEntry));
    run_to(16 + kFrame);
    EXPECT_TRUE(vehicle().child(2)->active_self());
  }
}

// Level 7 has no skip: 8 s of silence, then the music and the driving view.
TEST_F(GamePlayTest, LevelSevenOpeningStopsTheMusicForEightSeconds) {
  play(7);
  GamePlay& g = gp();
  EXPECT_FALSE(g.BG_Music->is_playing());
  run_to(8 - kFrame);
  EXPECT_FALSE(on(g.other_Dat, 16));
  EXPECT_FALSE(camera_on());
  run_to(8 + kFrame);
  EXPECT_TRUE(g.BG_Music->is_playing());
  EXPECT_TRUE(on(g.other_Dat, 16));
  EXPECT_FALSE(on(g.CutScene, 7));
  EXPECT_TRUE(ui_on());
  EXPECT_TRUE(camera_on());
  for (int b = 0; b < 5; ++b) EXPECT_FALSE(on(g.BTN_SKIP, b));
}

// Levels without an opening (1, 6, and past the last) start no timed switches.
TEST_F(GamePlayTest, LevelsWithoutOpeningChangeNothingLater) {
  for (int level : {1, 6}) {
    SCOPED_TRACE("level " + std::to_string(level));
    play(level);
    run_to(40);
    GamePlay& g = gp();
    for (int b = 0; b < 5; ++b) EXPECT_FALSE(on(g.BTN_SKIP, b));
    for (int c = 0; c < 8; ++c) EXPECT_TRUE(on(g.CutScene, c)) << c;
    EXPECT_TRUE(camera_on());
    EXPECT_TRUE(ui_on());
  }
}

}  // namespace
}  // namespace gameplay_test
