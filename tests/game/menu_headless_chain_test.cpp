// The built game, headless, from a fresh data folder: through the policy into the menu, into a
// level and back with its reward, and a second run that finds everything the first one saved.
#include <gtest/gtest.h>

#include <string>

#include "app/app_test_support.h"
#include "game/menus/prefs_keys.h"
#include "platform/store/store.h"

namespace menu_test {
namespace {

using nlohmann::json;

constexpr const char* kFirstRun = R"(# a first launch
at 12 click PP_Panel/Accept
at 17.5 dump MainSript
at 18 type Menu/Profile_Panel/Name_Page/First_Name "Ada"
at 18 type Menu/Profile_Panel/Name_Page/Last_Name "Lovelace"
at 18.2 click Menu/Profile_Panel/Avatar
at 18.3 click Menu/Profile_Panel/Avatar_Page/Avatar_Buttons/Avatar_2
at 18.5 click Menu/Profile_Panel/Save
at 22.5 click Menu/Main_Panel/Settings
at 23 slider Menu/Settings_Panel/Music 0.3
at 23 click Menu/Settings_Panel/Tilt
at 23.5 click Menu/Settings_Panel/Back
at 27.5 click Menu/Main_Panel/Play
at 31.5 click Menu/Level_Screen/Levels/Level_1
at 36 dump GamePlay
at 37 call GamePlay.Game_Completed
at 41 click Canvas/Complete_Panel/Home
at 45 dump MainSript
at 45.5 click Menu/Main_Panel/Play
at 46 dump LevelSelection
at 46.5 click Menu/Level_Screen/Levels/Back
at 47 click Menu/Main_Panel/Quit
at 47.5 click Menu/Quit_Panel/Yes
at 60 dump MainSript   # never reached: the game has quit
)";

// Types no names, so the ones it dumps must come from the store. Level_2 can be entered only
// because the first run completed Level_1. This run ends by the script's own quit command, not
// through the menu.
constexpr const char* kSecondRun = R"(# the next launch
at 12 click PP_Panel/Accept
at 17.5 dump MainSript
at 17.5 dump ProfileManger
at 18 click Menu/Profile_Panel/Save
at 22 click Menu/Main_Panel/Garage
at 26 click Menu/Garage_Panel/Garage_UI/Select
at 26.5 click Menu/Level_Screen/Levels/Level_2
at 31 dump GamePlay
at 31.5 quit
)";

// Each test gets one temporary folder. Its runs share the data folder inside it, which is how a
// later run finds what an earlier one saved.
class HeadlessChain : public ::testing::Test {
 protected:
  // The name must differ between runs, since it names both the script file and the trace. Failures
  // in here are EXPECTs, so the events are still returned and the caller's own checks still run.
  std::vector<json> run(const std::string& name, const char* script) {
    const auto trace = dir / (name + ".jsonl");
    // No ad network: a shown advert would hold the game while the script's clock runs on.
    auto r = app::test::run_towndrive({"--headless", "--ads", "in_service=false", "--script",
                                       dir.write(name + ".txt", script).string(), "--trace",
                                       trace.string(), "--data-dir", data().string()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    auto events = app::test::read_trace(trace);
    for (const json& e : events)
      if (e["ev"] == "log") {
        EXPECT_NE(e["level"], "error") << e["msg"];
      }
    return events;
  }
  std::filesystem::path data() const { return dir / "data"; }
  // Keeps trace order, so index 0 is the first dump the script asked for. The result is empty when
  // the class was not dumped, so callers assert the size before indexing.
  static std::vector<json> dumps(const std::vector<json>& t, const std::string& cls) {
    std::vector<json> out;
    for (const json& e : t)
      if (e["ev"] == "dump" && e["class"] == cls) out.push_back(e["fields"]);
    return out;
  }
  static std::vector<bool> actives(const json& list) {
    std::vector<bool> out;
    for (const json& o : list) out.push_back(o["active"]);
    return out;
  }
  // The flags expected when one object of n is on: only(8, 1) is false, true, then six times
  // false. An index of n or more throws from at().
  static std::vector<bool> only(size_t n, size_t on) {
    std::vector<bool> v(n, false);
    v.at(on) = true;
    return v;
  }

  app::test::TempDir dir;
};

TEST_F(HeadlessChain, MenuLevelRewardAndTheNextRunKeepEverything) {
  const auto first = run("first", kFirstRun);
  auto menus = dumps(first, "MainSript");
  // The dumps at 17.5 and 45. A third would mean that the game outlived its quit and reached the
  // line at 60.
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[0]["Coins_Text"]["text"], "0");
  EXPECT_EQ(menus[0]["musicSlider"]["value"], 0.75);
  EXPECT_EQ(menus[0]["soundSlider"]["value"], 0.75);
  auto levels = dumps(first, "GamePlay");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(actives(levels[0]["Levels_Game"]), only(8, 0));
  // Home from the completed level: the reward and the next level's button.
  EXPECT_EQ(menus[1]["Coins_Text"]["text"], "1000");
  auto selection = dumps(first, "LevelSelection");
  ASSERT_EQ(selection.size(), 1u);
  // The first lock is gone although Level_1 itself was never locked: lock 0 belongs to the second
  // level, as unlock key 0 does in the store below.
  EXPECT_EQ(actives(selection[0]["Lockbtn"]),
            std::vector<bool>({false, true, true, true, true, true, true}));
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.back()["ev"], "quit");
  EXPECT_EQ(first.back()["rt"], 47.5);

  const auto second = run("second", kSecondRun);
  menus = dumps(second, "MainSript");
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0]["Coins_Text"]["text"], "1000");
  // 0.3 has no exact binary form and passes through a float, so it needs a tolerance; 0.75 is
  // exact and can be compared directly.
  EXPECT_NEAR(menus[0]["musicSlider"]["value"].get<double>(), 0.3, 1e-6);
  EXPECT_EQ(menus[0]["soundSlider"]["value"], 0.75);
  EXPECT_EQ(actives(menus[0]["Control_images"]), only(3, 2));
  auto profile = dumps(second, "ProfileManger");
  ASSERT_EQ(profile.size(), 1u);
  EXPECT_EQ(profile[0]["First_Name"]["text"], "Ada");
  EXPECT_EQ(profile[0]["Last_Name"]["text"], "Lovelace");
  levels = dumps(second, "GamePlay");
  ASSERT_EQ(levels.size(), 1u);  // through the garage to the second level, which was open
  EXPECT_EQ(actives(levels[0]["Levels_Game"]), only(8, 1));

  // Every key the runs wrote reads back from the file.
  namespace p = game::prefs;
  // Opened after both processes have ended, so this reads what reached the file. The default of -1
  // on some reads tells a stored 0 from an absent key.
  auto store = td::Store::open(data() / "progress.db");
  EXPECT_EQ(store->get_int(p::kTotalCash), 1000);
  EXPECT_EQ(store->get_int(p::unlock_level_key(0)), 1);
  EXPECT_EQ(store->get_int(p::unlock_level_key(1)), 0);
  EXPECT_EQ(store->get_int(p::kProf, -1), 0);
  EXPECT_EQ(store->get_int(p::kControlImg), 2);
  EXPECT_FLOAT_EQ(store->get_float(p::kMusicVolume, -1), 0.3f);
  EXPECT_EQ(store->get_string(p::kNameFarst), "Ada");
  EXPECT_EQ(store->get_string(p::kNameLast), "Lovelace");
  EXPECT_EQ(store->get_int(p::kAvatar), 1);
  EXPECT_EQ(store->get_int(p::vehicle_key(0)), 1);
}

}  // namespace
}  // namespace menu_test
