// The level-selection screen: which positions open from the completion keys, where the scene
// puts each level's button, and what a press leads to.
#include <map>

#include "game/flow/game_play.h"
#include "menu_fixture.h"
#include "platform/ui/button.h"

namespace menu_test {
namespace {

using game::LevelSelection;

class LevelSelectionTest : public MenuTest {
 protected:
  // Opens the menu, then the level screen (which is built when first shown).
  LevelSelection& open_levels() {
    open_menu();
    open_panel(kLevelPanel);
    return *find<LevelSelection>();
  }
  static bool is_open(const LevelSelection& s, size_t p) {
    return s.UnLockbtn.at(p)->get_component<td::Button>()->interactable() &&
           !s.UnLockbtn2.at(p)->active_self() && !s.Lockbtn.at(p)->active_self();
  }
};

TEST_F(LevelSelectionTest, PositionsOpenOnlyForKeysHoldingOne) {
  struct Case {
    const char* name;
    std::map<int, int32_t> unlock;  // UnlockLevel_<p> values
    int32_t blue;
    std::vector<size_t> open;
    bool blue_overlay_hidden;
  };
  const Case cases[] = {
      {"fresh store", {}, 0, {}, false},
      {"level 0 done", {{0, 1}}, 0, {0}, false},
      {"only 1 counts", {{0, 2}, {1, -1}, {2, 1}}, 0, {2}, false},
      {"blue with nothing open", {}, 7, {}, false},
      {"blue with one open", {{1, 1}}, 7, {1}, true},
      {"blue must be 7", {{1, 1}}, 1, {1}, false},
      {"all done",
       {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}},
       7,
       {0, 1, 2, 3, 4, 5, 6},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int p = 0; p < 8; ++p) store().set_int(game::prefs::unlock_level_key(p), 0);
    for (auto [p, v] : c.unlock) store().set_int(game::prefs::unlock_level_key(p), v);
    store().set_int(game::prefs::kBlue, c.blue);
    LevelSelection& s = open_levels();
    ASSERT_EQ(s.UnLockbtn.size(), 7u);
    for (size_t p = 0; p < s.UnLockbtn.size(); ++p) {
      const bool want = std::find(c.open.begin(), c.open.end(), p) != c.open.end();
      EXPECT_EQ(is_open(s, p), want) << "position " << p;
      if (!want) {
        EXPECT_FALSE(s.UnLockbtn.at(p)->get_component<td::Button>()->interactable()) << p;
        EXPECT_TRUE(s.Lockbtn.at(p)->active_self()) << p;
      }
    }
    if (std::find(c.open.begin(), c.open.end(), 4) == c.open.end()) {
      EXPECT_EQ(!s.UnLockbtn2.at(4)->active_self(), c.blue_overlay_hidden);
    }
  }
}

// Completing level p sets UnlockLevel_p, so position p must hold the button of level p + 1;
// the first level's button is open from the start.
TEST_F(LevelSelectionTest, EachPositionHoldsTheFollowingLevel) {
  LevelSelection& s = open_levels();
  for (size_t p = 0; p < s.UnLockbtn.size(); ++p) {
    const auto& clicks = s.UnLockbtn.at(p)->get_component<td::Button>()->on_click;
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].method, "LevelSelect");
    EXPECT_EQ(std::get<int32_t>(clicks[0].arg), static_cast<int32_t>(p + 1)) << "position " << p;
  }
  EXPECT_TRUE(press("Menu/Level_Screen/Levels/Level_1"));
  EXPECT_FALSE(press("Menu/Level_Screen/Levels/Level_2"));
}

TEST_F(LevelSelectionTest, PressLoadsTheLevelThreeAndAHalfSecondsLater) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "switches 6 and 13 on" : "switches 6 and 13 off");
    set_switch(game::remote_switch::kBottomLeftRectangle, on);
    set_switch(game::remote_switch::kLevelChosenInterstitial, on);
    store().set_int(game::prefs::unlock_level_key(2), 1);
    LevelSelection& s = open_levels();
    ASSERT_TRUE(press("Menu/Level_Screen/Levels/Level_4"));
    EXPECT_EQ(LevelSelection::LevelNo(engine), 3);
    EXPECT_FALSE(s.LevelPanel->active_self());
    EXPECT_TRUE(s.LoadingPanel->active_self());
    EXPECT_TRUE(at_times(ad_times("ShowAdMobRectangleBannerBottomLeft"),
                         on ? std::vector<double>{0} : std::vector<double>{}));
    run_to(3.5 - 2 * kFrame);
    EXPECT_EQ(engine.active_scene_name(), "Main");
    EXPECT_TRUE(at_times(ad_times("ShowAdmobInterstitialAd"),
                         on ? std::vector<double>{1.5} : std::vector<double>{}));
    run_to(3.5 + 2 * kFrame);
    ASSERT_EQ(engine.active_scene_name(), "GM_PLay");
    EXPECT_TRUE(gp().Levels_Game.at(3)->active_self());
    EXPECT_FALSE(gp().Levels_Game.at(0)->active_self());
  }
}

TEST_F(LevelSelectionTest, ScreenStartSetsTimeBackToNormal) {
  open_menu();
  engine.set_time_scale(0);  // as the update panel leaves it
  open_panel(kLevelPanel);
  EXPECT_EQ(engine.time().time_scale, 1);
}

// The screen is built once per scene load: keys written while it is up show next time.
TEST_F(LevelSelectionTest, ScreenDoesNotRefreshWhileOpen) {
  LevelSelection& s = open_levels();
  store().set_int(game::prefs::unlock_level_key(0), 1);
  open_panel(kLevelPanel);
  EXPECT_FALSE(is_open(s, 0));
  EXPECT_TRUE(is_open(open_levels(), 0));
}

}  // namespace
}  // namespace menu_test
