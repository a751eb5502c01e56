// Level 1's driving rules seen from outside: the built game plays GM_PLay headless from a
// script of drive and call commands, and the trace shows the hurdles, the traffic light, the
// lane rule, a tree and the rewind at work. The scripts are timed to level 1's street, row 2 of
// the town eastbound from its start point in the inner lane (a hurdle 23 m on, the centre
// line's lane rule beside it, the B2 signal's activation 76 m on and its check at 102 m, a
// street tree on the right 55 m past the junction) and to the car's pace there (top speed
// 40 km/h, 27 degrees of steering lock). The finish is checked by the autopilot's run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "app/app_test_support.h"

namespace app {
namespace {

using nlohmann::json;

constexpr const char* kRules = "Canvas/Driving_UI/Rules_UI/";
constexpr const char* kCrossing = "Town/Signals/Signal_B2_A2-B2/SignalHead/";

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

// Full throttle straight down the lane: the first hurdle costs one of the level's chances, and
// the light turns red before the car reaches the crossing, which costs one of the signal's.
TEST(DrivingRulesRun, StraightThroughTheHurdleAndTheRedLight) {
  const LevelRun run = play_level_one(
      "at 0.5 drive throttle=1\n"
      "at 6 dump GamePlay\n"
      "at 16 dump TrafficSignalController\n"
      "at 18 quit\n");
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
  const json signals = run.dump("TrafficSignalController", 16);
  EXPECT_EQ(signals["totalChances"], 2);
  EXPECT_EQ(signals["chancesText"]["text"], " 2");
  // The verdict stopped the cycle: the signal stays red.
  EXPECT_EQ(signals["isGreenArray"][0], false);  // level 1's crossing; the town's follow
  EXPECT_FALSE(run.shown(std::string(kCrossing) + "Green", true, *red));
}

// The careful run: stray over the centre line beside the first hurdle (one signal chance), stop
// short of the crossing until the light is green again (no chance lost there), swerve into the
// street tree (its sound, and bumps locked out), then hold rewind: 2.6 s later the car is back
// where it was 5 s before the press.
TEST(DrivingRulesRun, LaneStrayGreenCrossingTreeAndRewind) {
  const LevelRun run = play_level_one(
      "at 0.5 drive throttle=1\n"
      "at 3.5 drive steer=-0.39        # over the centre line\n"
      "at 4.1 drive steer=0.39\n"
      "at 4.85 drive steer=0\n"
      "at 6 dump TrafficSignalController\n"
      "at 9.6 drive throttle=0 brake=1 # stop before the line\n"
      "at 10.6 drive brake=0           # held longer it would back up\n"
      "at 20.8 drive throttle=1        # green at about 20.7\n"
      "at 24 pose player\n"
      "at 26 drive steer=0.5           # towards the tree\n"
      "at 29 dump Player\n"
      "at 29 call RewindSystem.StartRewind\n"
      "at 29 drive throttle=0 steer=0\n"
      "at 30 dump RewindSystem\n"
      "at 31.6 dump RewindSystem\n"
      "at 31.6 pose player\n"
      "at 32 quit\n");
  EXPECT_TRUE(run.errors().empty()) << run.errors().front();

  const auto stray = run.shown(std::string(kRules) + "Lane_Text", true);
  ASSERT_TRUE(stray) << "the car never touched the centre line's lane rule";
  EXPECT_LT(*stray, 6);
  EXPECT_EQ(run.dump("TrafficSignalController", 6)["totalChances"], 2);
  EXPECT_EQ(run.dump("TrafficSignalController", 6)["isLaneViolationActive"], true);
  const auto back = run.shown(std::string(kRules) + "Lane_Text", false, *stray);
  ASSERT_TRUE(back);
  EXPECT_LT(*back, 9.6) << "the car never came back into its lane";

  const auto followed = run.shown(std::string(kRules) + "Rule_Followed", true, *back);
  ASSERT_TRUE(followed) << "no verdict at the crossing";
  EXPECT_TRUE(run.shown("LevelData/Dat_10_RuleFollowed", true, *followed - 1e-6));
  const auto green = run.shown(std::string(kCrossing) + "Green", true, 1);
  ASSERT_TRUE(green);
  EXPECT_LT(*green, *followed);
  EXPECT_FALSE(run.shown(std::string(kRules) + "Violation", true, *back));

  const auto thud = run.first("sound", [](const json& e) { return e["clip"] == "tree_thud"; });
  ASSERT_TRUE(thud) << "the car missed the tree";
  EXPECT_LT(*thud, 29);
  EXPECT_EQ(run.dump("Player", 29)["canHit"], false);

  EXPECT_EQ(run.dump("RewindSystem", 30)["isRewinding"], true);
  EXPECT_EQ(run.dump("RewindSystem", 31.6)["isRewinding"], false);
  // The oldest state is from 5 s before the press; at 11 m/s one recording interval is 0.44 m,
  // and the car moves on from it for a step or two before the pose is taken.
  EXPECT_LT(distance(run.pose(31.6), run.pose(24)), 1.0f);
}

}  // namespace
}  // namespace app
