// Level 1's driving rules seen from outside: the built game plays GM_PLay headless from a
// script of drive and call commands, and the trace shows the hurdle, the traffic light, the
// lane rule, a tree, the rewind and the finish at work. The scripts are timed to level 1's
// route (hurdle 20 m after the start, the signal's activation at 40 m and its check at 70 m,
// the lane stretch from 90 m, the tree at 130 m, the finish at 180 m) and to the car's pace
// there (top speed 40 km/h, 27 degrees of steering lock).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "app/app_test_support.h"

namespace app {
namespace {

using nlohmann::json;

constexpr const char* kRules = "Canvas/Driving_UI/Rules_UI/";
constexpr const char* kCrossing = "Levels/Level_2/L1_DrivingRules/Signal_1/Head/";

struct LevelRun {
  std::vector<json> trace;

  // Real time of the first event of kind `ev` at or after `from` that `match` accepts.
  template <class F>
  std::optional<double> first(const char* ev, F match, double from = 0) const {
    for (const json& e : trace)
      if (e["ev"] == ev && e["rt"].get<double>() >= from && match(e)) return e["rt"].get<double>();
    return std::nullopt;
  }
  // When the object at `path` was switched to `value`.
  std::optional<double> shown(const std::string& path, bool value, double from = 0) const {
    return first(
        "active", [&](const json& e) { return e["path"] == path && e["value"] == value; }, from);
  }
  // The fields of the dump of `cls` written at `rt`.
  json dump(const char* cls, double rt) const {
    for (const json& e : trace)
      if (e["ev"] == "dump" && e["class"] == cls && std::abs(e["rt"].get<double>() - rt) < 1e-6)
        return e["fields"];
    ADD_FAILURE() << "no dump of " << cls << " at " << rt;
    return json::object();
  }
  json pose(double rt) const { return test::pose_at(trace, rt); }
  std::vector<std::string> errors() const { return test::trace_errors(trace); }
};

LevelRun play_level_one(const std::string& script) {
  test::TempDir dir;
  auto trace = dir / "trace.jsonl";
  // No ad network: a shown advert would hold the game while the script's clock runs on.
  auto r = test::run_towndrive({"--headless", "--assets", TD_ASSETS_DIR, "--ads",
                                "in_service=false", "--scene", "GM_PLay", "--level", "1",
                                "--script", dir.write("play.txt", script).string(), "--trace",
                                trace.string(), "--data-dir", (dir / "data").string()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return {test::read_trace(trace)};
}

float distance(const json& a, const json& b) {
  float d = 0;
  for (int i = 0; i < 3; ++i) {
    const float k = a["position"][i].get<float>() - b["position"][i].get<float>();
    d += k * k;
  }
  return std::sqrt(d);
}

// Full throttle down the route: the hurdle volume costs one of the level's chances, the light
// turns red before the car reaches the crossing, which costs one of the signal's chances, and
// the finish ends the level 4 s after the car drives in.
TEST(DrivingRulesRun, StraightThroughTheRedLightToTheFinish) {
  const LevelRun run = play_level_one(
      "at 0.5 drive throttle=1\n"
      "at 6 dump GamePlay\n"
      "at 12 dump TrafficSignalController\n"
      "at 27 quit\n");
  EXPECT_TRUE(run.errors().empty()) << run.errors().front();

  EXPECT_EQ(run.dump("GamePlay", 6)["totalChances"], 19);
  EXPECT_EQ(run.dump("GamePlay", 6)["chanceText"]["text"], " 19");

  const auto yellow = run.shown(std::string(kCrossing) + "Yellow", true, 1);
  ASSERT_TRUE(yellow) << "the car never reached the signal's activation volume";
  const auto red = run.shown(std::string(kCrossing) + "Red", true);
  ASSERT_TRUE(red);
  EXPECT_NEAR(*red - *yellow, 1, 0.05);
  const auto violation = run.shown(std::string(kRules) + "Violation", true);
  ASSERT_TRUE(violation) << "no verdict at the crossing";
  EXPECT_GT(*violation, *red);
  EXPECT_LT(*violation, *yellow + 11);
  EXPECT_TRUE(run.shown("Canvas/Emo_Hurdel", true, *violation - 1e-6));
  const auto cleared = run.shown(std::string(kRules) + "Violation", false, *violation);
  ASSERT_TRUE(cleared);
  EXPECT_NEAR(*cleared - *violation, 1.5, 0.05);
  const json signals = run.dump("TrafficSignalController", 12);
  EXPECT_EQ(signals["totalChances"], 2);
  EXPECT_EQ(signals["chancesText"]["text"], " 2");
  // The verdict stopped the cycle: the signal stays red.
  EXPECT_EQ(signals["isGreenArray"][0], false);  // level 1's crossing; the town's follow
  EXPECT_FALSE(run.shown(std::string(kCrossing) + "Green", true, *red));

  const auto finish = run.shown("Levels/Level_2/L1_DrivingRules/Finish/Finish_Celebration", true);
  ASSERT_TRUE(finish) << "the car never reached the finish";
  EXPECT_TRUE(run.shown("Canvas/Driving_UI", false, *finish - 1e-6));
  const auto unlocked = run.first(
      "store", [](const json& e) { return e["key"] == "UnlockLevel_1" && e["value"] == 1; });
  ASSERT_TRUE(unlocked);
  EXPECT_NEAR(*unlocked - *finish, 4, 0.05);
  const auto panel = run.shown("Canvas/Complete_Panel", true);
  ASSERT_TRUE(panel);
  EXPECT_NEAR(*panel - *unlocked, 3.5, 0.05);
}

// The careful run: stop short of the crossing until the light is green again (no chance lost),
// stray into the lane stretch (one signal chance), swerve into the tree (its sound, and bumps
// locked out), then hold rewind: 2.5 s later the car is back where it was 5 s before the press.
TEST(DrivingRulesRun, GreenCrossingLaneStrayTreeAndRewind) {
  const LevelRun run = play_level_one(
      "at 0.5 drive throttle=1\n"
      "at 6.3 drive throttle=0 brake=1 # stop before the line\n"
      "at 7.3 drive brake=0            # held longer it would back up\n"
      "at 17.6 drive throttle=1        # green at about 17.5\n"
      "at 22 drive steer=-0.39         # into the lane stretch\n"
      "at 22 pose player\n"
      "at 22.6 drive steer=0.39\n"
      "at 23.2 drive steer=0\n"
      "at 23.5 dump TrafficSignalController\n"
      "at 24 drive steer=0.5           # towards the tree\n"
      "at 27 dump Player\n"
      "at 27 call RewindSystem.StartRewind\n"
      "at 27 drive throttle=0 steer=0\n"
      "at 28 dump RewindSystem\n"
      "at 29.6 dump RewindSystem\n"
      "at 29.6 pose player\n"
      "at 30 quit\n");
  EXPECT_TRUE(run.errors().empty()) << run.errors().front();

  const auto followed = run.shown(std::string(kRules) + "Rule_Followed", true);
  ASSERT_TRUE(followed) << "no verdict at the crossing";
  EXPECT_TRUE(run.shown("LevelData/Dat_10_RuleFollowed", true, *followed - 1e-6));
  const auto green = run.shown(std::string(kCrossing) + "Green", true, 1);
  ASSERT_TRUE(green);
  EXPECT_LT(*green, *followed);

  const auto stray = run.shown(std::string(kRules) + "Lane_Text", true, *followed);
  ASSERT_TRUE(stray) << "the car never touched the lane stretch";
  EXPECT_LT(*stray, 23.5);
  EXPECT_EQ(run.dump("TrafficSignalController", 23.5)["totalChances"], 2);
  EXPECT_EQ(run.dump("TrafficSignalController", 23.5)["isLaneViolationActive"], true);
  EXPECT_TRUE(run.shown(std::string(kRules) + "Lane_Text", false, *stray));

  const auto thud = run.first("sound", [](const json& e) { return e["clip"] == "tree_thud"; });
  ASSERT_TRUE(thud) << "the car missed the tree";
  EXPECT_LT(*thud, 27);
  EXPECT_EQ(run.dump("Player", 27)["canHit"], false);

  EXPECT_EQ(run.dump("RewindSystem", 28)["isRewinding"], true);
  EXPECT_EQ(run.dump("RewindSystem", 29.6)["isRewinding"], false);
  // The oldest state is from 5 s before the press; at 11 m/s one recording interval is 0.44 m,
  // and the car moves on from it for a step or two before the pose is taken.
  EXPECT_LT(distance(run.pose(29.6), run.pose(22)), 1.0f);
}

}  // namespace
}  // namespace app
