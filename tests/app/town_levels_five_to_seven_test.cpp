// Levels 5, 6 and 7 played through on the town, seen from outside: the built game runs GM_PLay
// headless from a fresh store, the autopilot drives each level's route after its opening, and
// the trace shows the level's own steps (the survival countdown, the pick-ups, the door scenes)
// in order before the level pays out. Level 5 is also lost on purpose by ramming its traffic.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_test_support.h"

namespace app {
namespace {

using nlohmann::json;

constexpr const char* kLevels = "Levels/";

struct Trace {
  std::vector<json> events;

  // Real time of the first event at or after `from` that `match` accepts.
  template <class F>
  std::optional<double> first(F match, double from = 0) const {
    for (const json& e : events)
      if (e["rt"].get<double>() >= from && match(e)) return e["rt"].get<double>();
    return std::nullopt;
  }
  std::optional<double> shown(const std::string& path, bool value, double from = 0) const {
    return first(
        [&](const json& e) {
          return e["ev"] == "active" && e["path"] == path && e["value"] == value;
        },
        from);
  }
  std::optional<double> stored(const std::string& key, int value) const {
    return first([&](const json& e) {
      return e["ev"] == "store" && e["key"] == key && e["value"] == value;
    });
  }
  std::optional<double> sound(const std::string& path, const std::string& op,
                              double from = 0) const {
    return first(
        [&](const json& e) { return e["ev"] == "sound" && e["path"] == path && e["op"] == op; },
        from);
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const json& e : events)
      if (e["ev"] == "log" && e["level"] == "error") out.push_back(e["msg"]);
    return out;
  }
};

Trace play(int level, const std::string& script) {
  test::TempDir dir;
  auto trace = dir / "trace.jsonl";
  // No ad network: a shown advert would hold the game while the script's clock runs on.
  auto r = test::run_towndrive(
      {"--headless", "--assets", TD_ASSETS_DIR, "--ads", "in_service=false", "--scene", "GM_PLay",
       "--level", std::to_string(level), "--script", dir.write("play.txt", script).string(),
       "--trace", trace.string(), "--data-dir", (dir / "data").string()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return {test::read_trace(trace)};
}

// A step of a level that the trace must show: an object switched at `path` (below Levels/),
// no sooner than `after` s after the step before it and no later than `within` s after it.
struct Step {
  const char* path;
  bool value;
  double after, within;
};

struct Playthrough {
  int level;
  const char* script;
  std::vector<Step> steps;  // in order; the last one is followed by the payout
  double payout_after;      // s from the last step to the store's "UnlockLevel_N"
};

// Each level from its start: skip or sit out the opening, switch the autopilot on, and let it
// drive the route to the end. Level 5 ends when its countdown runs out (16 s of start delay and
// 60 s of countdown) with the car still whole; 6 and 7 end through their finish volumes.
TEST(TownLevelsFiveToSeven, TheAutopilotCompletesEachLevel) {
  const Playthrough cases[] = {
      {5,
       "at 3 click Canvas/SkipButtons/Skip_Level6\n"
       "at 3.1 autopilot on\n"
       "at 85 quit\n",
       {{"Level_6/L5_CutScene", false, 3, 0.1},
        {"Level_6/L5_PlayTime", true, 7, 0.1},  // 7 s after the skip
        {"Level_6/L5_Traffic/L5_TrafficCar_1/Headlights", false, 66, 0.1}},
       0},
      {6,
       "at 0.5 autopilot on\n"
       "at 130 quit\n",  // with a wait at B2's light on the way
       {{"Level_7/L6_DrivingRules/L7_Passenger", false, 2, 60},
        {"Level_7/L6_DrivingRules/L7_Passenger_Aboard", true, 0, 0.01},
        {"Level_7/L6_DrivingRules/L7_DropOff_Route", true, 20.2, 0.1},
        {"Level_7/L6_DrivingRules/L7_DropOff_Route/Finish/Finish_Arch", false, 5, 90},
        {"Level_7/L6_DrivingRules/L7_Passenger_Aboard", false, 1, 0.05},
        {"Level_7/L6_DrivingRules/L7_DropOff_Route/Finish/Finish_Celebration", true, 11.3, 0.1}},
       6},
      {7,
       "at 8.5 autopilot on\n"
       "at 110 quit\n",
       {{"Level_8/L7_CutScene", false, 8, 0.05},
        {"Level_8/L7_DrivingRules/L8_Pick_Stage", true, 0, 0.01},
        {"Level_8/L7_DrivingRules/L8_Pick_Stage/L8_Pick_Volume", false, 2, 60},
        {"Level_8/L7_DrivingRules/Door_Open_Scene", true, 1, 0.05},
        {"Level_8/L7_DrivingRules/L8_Finish_Stage", true, 13, 0.05},
        {"Level_8/L7_DrivingRules/L8_Pick_Stage", false, 0, 0.01},
        {"Level_8/L7_DrivingRules/L8_Finish_Stage/Finish/Finish_Arch", false, 2, 90},
        {"Level_8/L7_DrivingRules/Door_Close_Scene", true, 0.5, 0.05},
        {"Level_8/L7_DrivingRules/L8_Finish_Stage/Finish/Finish_Celebration", true, 13.5, 0.05}},
       8},
  };
  for (const Playthrough& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const Trace run = play(c.level, c.script);
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    double at = 0;
    for (const Step& s : c.steps) {
      const auto when = run.shown(std::string(kLevels) + s.path, s.value, at);
      ASSERT_TRUE(when) << s.path << " never switched to " << s.value << " after " << at;
      EXPECT_GE(*when, at + s.after - 0.05) << s.path;
      EXPECT_LE(*when, at + s.after + s.within) << s.path;
      at = *when;
    }
    const auto unlocked = run.stored("UnlockLevel_" + std::to_string(c.level), 1);
    ASSERT_TRUE(unlocked) << "the level was never completed";
    EXPECT_NEAR(*unlocked - at, c.payout_after, 0.1);
    EXPECT_TRUE(run.stored("TotalCash", 1000));
    EXPECT_TRUE(run.shown("Canvas/Complete_Panel", true, *unlocked));
    EXPECT_FALSE(run.shown("Canvas/Failed_Panel", true));
  }
}

// Level 5's own sounds and timing: the countdown ends 76 s in with the celebration, and the
// music of level 7 is off for its 8 s opening and back for the drive.
TEST(TownLevelsFiveToSeven, CountdownAndOpeningMusic) {
  const Trace five = play(5, "at 3.1 autopilot on\nat 80 quit\n");
  const auto won = five.stored("UnlockLevel_5", 1);
  ASSERT_TRUE(won);
  EXPECT_NEAR(*won, 76, 0.1);
  EXPECT_TRUE(five.sound("Celebration_sound", "play", *won - 0.01));

  const Trace seven = play(7, "at 9 quit\n");
  const auto stopped = seven.sound("BG_Music", "stop");
  ASSERT_TRUE(stopped);
  EXPECT_LT(*stopped, 0.1);
  // The music's own start on load comes first, in the same frame as the stop.
  const auto back = seven.sound("BG_Music", "play", *stopped + 1);
  ASSERT_TRUE(back);
  EXPECT_NEAR(*back, 8, 0.05);
}

// Lost by car hits: after the skip the car waits for the oncoming ring traffic, swings into its
// lane head-on and then rams the stopped car again and again; at no health left the level
// fails, pays nothing, and every traffic car loses its headlights.
TEST(TownLevelsFiveToSeven, RammingTheTrafficLosesLevelFive) {
  const Trace run = play(5,
                         "at 3 click Canvas/SkipButtons/Skip_Level6\n"
                         "at 7.9 drive throttle=0.5 steer=-0.02\n"
                         "at 20 drive throttle=-0.5 steer=0\n"
                         "at 21 drive throttle=1\n"
                         "at 22 drive throttle=-0.5\n"
                         "at 23 drive throttle=1\n"
                         "at 24 drive throttle=-0.5\n"
                         "at 25 drive throttle=1\n"
                         "at 32 quit\n");
  EXPECT_TRUE(run.errors().empty()) << run.errors().front();
  const auto hit = run.sound("Levels/Level_6/L5_Traffic/L5_TrafficCar_1", "play");
  ASSERT_TRUE(hit) << "the car never reached the traffic";
  const auto dark = run.shown("Levels/Level_6/L5_Traffic/L5_TrafficCar_1/Headlights", false, *hit);
  ASSERT_TRUE(dark) << "health never ran out";
  EXPECT_TRUE(run.shown("Levels/Level_6/L5_Traffic/L5_TrafficCar_8/Headlights", false, *dark));
  const auto failed = run.shown("Canvas/Failed_Panel", true, *dark);
  ASSERT_TRUE(failed);
  EXPECT_NEAR(*failed - *dark, 3.5, 0.1);
  EXPECT_FALSE(run.stored("UnlockLevel_5", 1));
  EXPECT_FALSE(run.stored("TotalCash", 1000));
}

}  // namespace
}  // namespace app
