// Levels 3 and 4 on the town, played by the built game headless. Level 3 crosses four
// signalised junctions (a left turn at C2) and both lane-rule streets; level 4 stops at the
// pick-up house for the door scene and ends at the garage. The autopilot finishes both with
// every chance left; running the reds through three junctions fails level 3.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_test_support.h"

namespace app {
namespace {

using nlohmann::json;

constexpr const char* kRules = "Canvas/Driving_UI/Rules_UI/";

struct TownRun {
  std::vector<json> trace;

  // Real times at which the object at `path` was switched to `value`.
  std::vector<double> switched(const std::string& path, bool value) const {
    std::vector<double> out;
    for (const json& e : trace)
      if (e["ev"] == "active" && e["path"] == path && e["value"] == value)
        out.push_back(e["rt"].get<double>());
    return out;
  }
  std::optional<double> shown(const std::string& path) const {
    const auto all = switched(path, true);
    return all.empty() ? std::nullopt : std::optional<double>(all.front());
  }
  std::optional<double> stored(const std::string& key, int value) const {
    for (const json& e : trace)
      if (e["ev"] == "store" && e["key"] == key && e["value"] == value)
        return e["rt"].get<double>();
    return std::nullopt;
  }
  json last_dump(const char* cls) const {
    json out = json::object();
    for (const json& e : trace)
      if (e["ev"] == "dump" && e["class"] == cls) out = e["fields"];
    return out;
  }
  json pose_at(double rt) const { return test::pose_at(trace, rt); }
  std::vector<std::string> errors() const { return test::trace_errors(trace); }
};

TownRun play(int level, const std::string& script) {
  return {test::play_level(level, script)};
}

struct Completion {
  int level;
  const char* script;
  const char* root;         // the level's root in the trace
  const char* skip_button;  // shown 2 s in, hidden when the opening ends
  double opening_end;       // s
  const char* cut_scene;    // switched off by the skip or the opening's end (none: left on)
  double cut_off;           // when, s
  double finish_by;         // the car is in the finish by then, s
};

const Completion kCompletions[] = {
    {3,
     "at 0.5 autopilot on\nat 170 dump GamePlay\nat 170 dump TrafficSignalController\n"
     "at 170 quit\n",
     "Levels/Level_4", "Canvas/SkipButtons/Skip_Level4", 25.5, nullptr, 0, 160},
    // A skip at 3 s ends the opening at once; the loading panel then holds the car 5 s.
    {3,
     "at 0.5 autopilot on\nat 3 click Canvas/SkipButtons/Skip_Level4\n"
     "at 150 dump GamePlay\nat 150 dump TrafficSignalController\nat 150 quit\n",
     "Levels/Level_4", "Canvas/SkipButtons/Skip_Level4", 25.5, "Levels/Level_4/L3_CutScene", 3,
     140},
    {4, "at 0.5 autopilot on\nat 60 pose player\nat 150 dump GamePlay\nat 150 quit\n",
     "Levels/Level_5", "Canvas/SkipButtons/Skip_Level5", 25.1, "Levels/Level_5/L4_CutScene", 25.1,
     115},
};

TEST(TownLevelsRun, TheAutopilotCompletesTheLevelWithEveryChanceLeft) {
  for (const Completion& c : kCompletions) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ": " + c.script);
    const TownRun run = play(c.level, c.script);
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();

    const auto skip_on = run.shown(c.skip_button);
    ASSERT_TRUE(skip_on);
    EXPECT_NEAR(*skip_on, 2, 0.05);
    const auto skip_off = run.switched(c.skip_button, false);
    ASSERT_FALSE(skip_off.empty());
    EXPECT_NEAR(skip_off.front(), c.opening_end, 0.05);
    if (c.cut_scene) {
      const auto cut_off = run.switched(c.cut_scene, false);
      ASSERT_FALSE(cut_off.empty()) << "the cut-scene never ended";
      EXPECT_NEAR(cut_off.front(), c.cut_off, 0.05);
    }

    const std::string root = c.root;
    // Driving in hides the finish's marker; its celebration comes with the closing scene.
    const auto entered = run.switched(root + "/Finish/Finish_Marker", false);
    ASSERT_FALSE(entered.empty()) << "the car never reached the finish";
    const std::optional<double> finish = entered.front();
    EXPECT_TRUE(run.shown(root + "/Finish/Finish_Celebration"));
    EXPECT_LT(*finish, c.finish_by);
    const auto unlocked = run.stored("UnlockLevel_" + std::to_string(c.level), 1);
    ASSERT_TRUE(unlocked);
    EXPECT_GT(*unlocked, *finish);
    EXPECT_EQ(run.stored("TotalCash", 1000), unlocked);
    const auto panel = run.shown("Canvas/Complete_Panel");
    ASSERT_TRUE(panel);
    EXPECT_NEAR(*panel - *unlocked, 3.5, 0.05);

    EXPECT_FALSE(run.shown("Canvas/Failed_Panel"));
    EXPECT_FALSE(run.shown("Canvas/Emo_Hurdel")) << "a hurdle or a signal cost a chance";
    EXPECT_FALSE(run.shown(std::string(kRules) + "Violation"));
    EXPECT_EQ(run.last_dump("GamePlay")["totalChances"], 20);

    if (c.level == 3) {
      // A red at each of the four junctions, each waited out.
      const auto reds = run.switched(std::string(kRules) + "Signal_Panel/Red", true);
      const auto followed = run.switched(std::string(kRules) + "Rule_Followed", true);
      EXPECT_EQ(reds.size(), 4u);
      ASSERT_EQ(followed.size(), 4u);
      for (size_t i = 0; i < reds.size() && i < followed.size(); ++i)
        EXPECT_GT(followed[i], reds[i] + 10) << "junction " << i;
      // The left turn at C2 is announced before its check.
      const auto hint = run.shown(std::string(kRules) + "Indicator_Hint");
      ASSERT_TRUE(hint);
      EXPECT_LT(*hint, followed.front());
      EXPECT_EQ(run.last_dump("TrafficSignalController")["totalChances"], 3);
    } else {
      // The pick-up: the marker goes, the car is parked by the house for the door scene,
      // which gives way to the closing door scene at the finish.
      const std::string rules = root + "/L4_DrivingRules/";
      const auto marker_off = run.switched(root + "/L4_Pick/Pick_Marker", false);
      ASSERT_FALSE(marker_off.empty()) << "the car never reached the pick-up";
      const auto door = run.shown(rules + "Door_Open_Scene");
      ASSERT_TRUE(door);
      EXPECT_NEAR(*door - marker_off.front(), 1, 0.05);
      const json parked = run.pose_at(60);
      EXPECT_NEAR(parked["position"][0].get<double>(), -1114, 0.1);
      EXPECT_NEAR(parked["position"][2].get<double>(), 178.25, 0.1);
      const auto closing = run.shown(rules + "Door_Close_Scene");
      ASSERT_TRUE(closing);
      EXPECT_NEAR(*closing - *finish, 0.5, 0.05);
      EXPECT_NEAR(*unlocked - *finish, 22, 0.05);
    }
  }
}

// The autopilot steers, but lets go before each signal's activation and the car rolls on at
// half throttle through the red: C2 (indicating, as the autopilot had started to), B2, then
// B3, where the third lost chance fails the level.
TEST(TownLevelsRun, RunningTheRedsFailsLevelThree) {
  const TownRun run =
      play(3,
           "at 0.5 autopilot on\n"
           "at 40.5 autopilot off\nat 40.5 drive throttle=0.5\nat 42.8 autopilot on\n"
           "at 50.5 autopilot off\nat 50.5 drive throttle=0.5\nat 53.8 autopilot on\n"
           "at 77.3 autopilot off\nat 77.3 drive throttle=0.5\nat 80.8 autopilot on\n"
           "at 90 dump TrafficSignalController\nat 90 quit\n");
  EXPECT_TRUE(run.errors().empty()) << run.errors().front();
  const auto violations = run.switched(std::string(kRules) + "Violation", true);
  ASSERT_EQ(violations.size(), 3u);
  const auto reds = run.switched(std::string(kRules) + "Signal_Panel/Red", true);
  ASSERT_EQ(reds.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_GT(violations[i], reds[i]) << "junction " << i;
  EXPECT_FALSE(run.shown(std::string(kRules) + "Rule_Followed"));
  EXPECT_EQ(run.last_dump("TrafficSignalController")["totalChances"], 0);

  const auto failed = run.shown("Canvas/Failed_Panel");
  ASSERT_TRUE(failed) << "the level was not failed";
  EXPECT_NEAR(*failed - violations.back(), 3.5, 0.05);
  EXPECT_FALSE(run.switched("Levels/Level_4", false).empty());  // the level's objects vanish
  EXPECT_FALSE(run.stored("UnlockLevel_3", 1));
  EXPECT_FALSE(run.shown("Canvas/Complete_Panel"));
}

}  // namespace
}  // namespace app
