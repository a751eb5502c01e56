// The main menu: what its start shows and opens, the control scheme, the volumes, the advert
// sequences between panels, the rate button and quitting.
#include <optional>

#include "menu_fixture.h"
#include "platform/device/device.h"
#include "platform/vehicle/mobile_controls.h"

namespace menu_test {
namespace {

using Mode = td::MobileControlMode;
using game::MainSript;
constexpr int kMain = MainSript::kMainPanel;
constexpr int kProfile = MainSript::kProfilePanel;
constexpr int kLoading = MainSript::kLoadingPanel;

// Checks all three images, so a highlight left on from the previous choice fails as well as a
// missing one.
void expect_highlighted(const MainSript& m, int picked) {
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(m.Control_images.at(i)->active_self(), i == picked) << "Control_images " << i;
}

TEST_F(MenuTest, FreshStoreShowsNoCashWheelAndThreeQuarterVolumes) {
  // Starts from tilt, so finding the steering wheel afterwards shows that the menu's start set it
  // and that it was not merely left over.
  td::set_mobile_control_mode(engine, Mode::tilt);
  open_menu();
  EXPECT_EQ(menu().Coins_Text->text, "0");
  EXPECT_EQ(td::mobile_control_mode(engine), Mode::steering_wheel);
  expect_highlighted(menu(), 0);
  EXPECT_FLOAT_EQ(menu().musicSlider->value(), 0.75f);
  EXPECT_FLOAT_EQ(menu().soundSlider->value(), 0.75f);
  EXPECT_FLOAT_EQ(menu().musicSource->volume(), 0.75f);
  EXPECT_FLOAT_EQ(menu().clickSource->volume(), 0.75f);
  // Setting the sliders at start is not a change by the player.
  engine.run_for(0.5);
  // The half second gives a late write the chance to show up before the check that there is none.
  EXPECT_TRUE(writes(game::prefs::kMusicVolume).empty());
  EXPECT_TRUE(writes(game::prefs::kSoundVolume).empty());
  EXPECT_EQ(trace.ads("HideAdmobBottomLeftBanner").size(), 1u);
}

// The profile panel comes first only when the switch is on and the stored marker is not 33. With
// the switch off, the main panel stays up whatever the marker says.
TEST_F(MenuTest, ProfileSwitchAndHomeMarkerPickTheFirstPanel) {
  struct Case {
    bool profile_switch;
    std::optional<int32_t> prof;
    bool main_on, profile_on;
    const char* log;
  };
  // The scene starts with the main panel up and the profile panel down.
  const Case cases[] = {
      {true, std::nullopt, false, true, "Profile______True"},
      {true, 33, true, false, "Profile______True"},
      {false, std::nullopt, true, false, "Profile______False"},
      {false, 33, true, false, "Profile______False"},
      {true, 32, false, true, "Profile______True"},  // only 33 means home
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile_switch ? "switch on" : "switch off") + ", Prof " +
                 (c.prof ? std::to_string(*c.prof) : "absent"));
    // The switch and the marker go in before the menu opens, because its start is what reads them
    // and picks the panel.
    set_switch(game::remote_switch::kMenuOpensProfile, c.profile_switch);
    if (c.prof) store().set_int(game::prefs::kProf, *c.prof);
    open_menu();
    EXPECT_EQ(panel_on(kMain), c.main_on);
    EXPECT_EQ(panel_on(kProfile), c.profile_on);
    EXPECT_TRUE(logged(c.log));
    // An absent optional never equals 33, so this runs just for the two rows that come home. The
    // start must have set the marker back to 0.
    if (c.prof == 33) {
      EXPECT_TRUE(menu().Garage_DataALL->active_self());
      EXPECT_EQ(store().get_int(game::prefs::kProf), 0);
    }
    // Returns the marker to 0, which is also what an absent key reads as, so the next row with no
    // marker does not inherit one.
    store().set_int(game::prefs::kProf, 0);
  }
}

TEST_F(MenuTest, HomeMarkerIsConsumedOnce) {
  set_switch(game::remote_switch::kMenuOpensProfile, true);
  store().set_int(game::prefs::kProf, 33);
  open_menu();
  EXPECT_TRUE(panel_on(kMain));
  // Nothing is stored between the two starts. The first has already replaced 33 with 0, so the
  // second falls back to the profile panel.
  open_menu();
  EXPECT_FALSE(panel_on(kMain));
  EXPECT_TRUE(panel_on(kProfile));
}

TEST_F(MenuTest, ChosenSchemeSurvivesARestart) {
  for (const auto& c : game::test::kSchemeButtons) {
    SCOPED_TRACE(c.button);
    open_menu();
    open_panel(kSettingsPanel);
    ASSERT_TRUE(press(std::string("Menu/Settings_Panel/") + c.button));
    EXPECT_EQ(td::mobile_control_mode(engine), c.mode);
    EXPECT_EQ(store().get_int(game::prefs::kControlImg), c.stored);
    expect_highlighted(menu(), c.stored);

    // Moves the engine to a different scheme than the chosen one. Otherwise the old mode would
    // still be in place after the restart, and the check would pass even if the menu never read
    // the store.
    td::set_mobile_control_mode(engine, c.mode == Mode::tilt ? Mode::steering_wheel : Mode::tilt);
    open_menu();
    EXPECT_EQ(td::mobile_control_mode(engine), c.mode);
    expect_highlighted(menu(), c.stored);
  }
}

TEST_F(MenuTest, EachSliderMoveWritesItsKeyAndOnlyItsSource) {
  open_menu();
  open_panel(kSettingsPanel);
  td::Slider& music = *menu().musicSlider;
  // Covers both ends of the range, 0 and 1. The list of writes below must match in order, so a
  // move that is skipped, merged or written twice fails.
  for (float v : {0.3f, 0.0f, 1.0f}) ASSERT_TRUE(music.move_to(v));
  EXPECT_EQ(writes(game::prefs::kMusicVolume), (std::vector<json>{0.3f, 0.0f, 1.0f}));
  EXPECT_FLOAT_EQ(menu().musicSource->volume(), 1.0f);
  EXPECT_FLOAT_EQ(menu().clickSource->volume(), 0.75f);
  EXPECT_TRUE(writes(game::prefs::kSoundVolume).empty());

  ASSERT_TRUE(menu().soundSlider->move_to(0.2f));
  EXPECT_FLOAT_EQ(store().get_float(game::prefs::kSoundVolume, 0.75f), 0.2f);
  EXPECT_FLOAT_EQ(menu().clickSource->volume(), 0.2f);

  // The next start reads them back, and writes nothing.
  open_menu();
  // 1.0 is the last of the three music moves. The write count stays at 3, so reading the value
  // back into the slider did not store it again.
  EXPECT_FLOAT_EQ(menu().musicSlider->value(), 1.0f);
  EXPECT_FLOAT_EQ(menu().soundSlider->value(), 0.2f);
  EXPECT_EQ(writes(game::prefs::kMusicVolume).size(), 3u);
}

// The sequence counted from the save: the loading panel and the rectangle banner at 0, the
// interstitial at 1.5, the main panel at 3.5. The switches decide only whether the adverts appear;
// the waits are the same with both off.
TEST_F(MenuTest, ProfileSaveWaitsItsStepsWhateverTheSwitches) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "switches 6 and 27 on" : "switches 6 and 27 off");
    set_switch(game::remote_switch::kBottomLeftRectangle, on);
    set_switch(game::remote_switch::kProfileSavedInterstitial, on);
    open_menu();
    menu().Prof_Edit_Fun();
    EXPECT_FALSE(menu().Garage_DataALL->active_self());
    menu().Profile_Save();
    EXPECT_FALSE(panel_on(kProfile));
    EXPECT_TRUE(panel_on(kLoading));
    // Looks two frames before the 3.5 s mark and one frame after it, so the change is pinned to
    // that moment without depending on the exact frame it lands on.
    run_to(3.5 - 2 * kFrame);
    EXPECT_TRUE(panel_on(kLoading));
    EXPECT_FALSE(panel_on(kMain));
    run_to(3.5 + kFrame);
    EXPECT_FALSE(panel_on(kLoading));
    EXPECT_TRUE(panel_on(kMain));
    EXPECT_TRUE(menu().Garage_DataALL->active_self());
    EXPECT_TRUE(at_times(ad_times("ShowAdMobRectangleBannerBottomLeft"),
                         on ? std::vector<double>{0} : std::vector<double>{}));
    EXPECT_TRUE(at_times(ad_times("ShowAdmobInterstitialAd"),
                         on ? std::vector<double>{1.5} : std::vector<double>{}));
    // One hide at start, one when the panel is back.
    EXPECT_TRUE(at_times(ad_times("HideAdmobBottomLeftBanner"), {0, 3.5}));
  }
}

TEST_F(MenuTest, InterstitialButtonUsesItsOwnSwitchAndRestoresTime) {
  open_menu();
  set_switch(9, true);
  // Moves the scale off 1 first, so that reading 1 later proves the sequence reset it.
  engine.set_time_scale(0.5);
  menu().ShowInterstitial(9);
  EXPECT_TRUE(panel_on(kLoading));
  run_to(1.5 + kFrame);
  EXPECT_EQ(engine.time().time_scale, 1);
  EXPECT_TRUE(at_times(ad_times("ShowAdmobInterstitialAd"), {1.5}));
  run_to(3.5 + kFrame);
  EXPECT_FALSE(panel_on(kLoading));

  // A switch that is off shows nothing, and time is set back all the same.
  engine.set_time_scale(0.5);
  // The clock runs on from the first sequence, so the second one's 1.5 s is measured from here.
  const double second = now();
  menu().ShowInterstitial(8);
  run_to(second + 1.5 + kFrame);
  EXPECT_EQ(engine.time().time_scale, 1);
  // The single advert is the one from the first call; the second call added none.
  EXPECT_EQ(ad_times("ShowAdmobInterstitialAd").size(), 1u);
}

TEST_F(MenuTest, PanelButtonsShowOnePanelWithAClick) {
  open_menu();
  // Each opening checks all eight panels, so one that fails to close is caught too. The main panel
  // comes last, which tests the way back to it.
  for (int p : {kSettingsPanel, kLevelPanel, kGaragePanel, kMain}) {
    open_panel(p);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(panel_on(i), i == p) << "panel " << i << " after " << p;
  }
  size_t clicks = 0;
  for (const auto& e : trace.of("sound"))
    if (e["clip"] == "click") ++clicks;
  // One click for each of the four openings, and none from the menu's own start.
  EXPECT_EQ(clicks, 4u);
}

TEST_F(MenuTest, RateUsOpensTheDetailsPageOfThisApplication) {
  struct Case {
    const char* app_id;
    const char* url;
  };
  // In the second row the space, &, = and # become %20, %26, %3D and %23, while the slashes and
  // dots stay as they are. The whole identifier therefore remains the value of the one id
  // parameter.
  const Case cases[] = {
      {"com.towndrive.game", "https://play.google.com/store/apps/details?id=com.towndrive.game"},
      // An identifier cannot add query keys or leave the page.
      {"a b&id=x/../#y",
       "https://play.google.com/store/apps/details?id=a%20b%26id%3Dx%2F..%2F%23y"},
  };
  open_menu();
  for (const Case& c : cases) {
    // Set after the menu has opened, so the address must be built from the identifier at the time
    // of the call, not from one kept since the start.
    td::device(engine).set_app_id(c.app_id);
    menu().RateUs();
    // Must stop the test here, because back() on an empty list is undefined. The last entry is the
    // one to compare, as earlier addresses stay in the trace.
    ASSERT_FALSE(trace.of("url").empty());
    EXPECT_EQ(trace.of("url").back()["url"], c.url);
  }
}

TEST_F(MenuTest, YesQuitsTheGame) {
  open_menu();
  open_panel(4);
  ASSERT_TRUE(press("Menu/Quit_Panel/Yes"));
  // Quitting is only requested, so the engine is still there to be asked.
  EXPECT_TRUE(engine.quit_requested());
}

TEST_F(MenuTest, GarageCarsHideTogether) {
  open_menu();
  // Called directly rather than through a button. The loop then covers every index up to
  // kGarageCars, and at() throws if the list is shorter than that.
  menu().Hide_CarsGarg();
  for (int i = 0; i < MainSript::kGarageCars; ++i)
    EXPECT_FALSE(menu().Cars_Garag.at(i)->active_self()) << i;
}

}  // namespace
}  // namespace menu_test
