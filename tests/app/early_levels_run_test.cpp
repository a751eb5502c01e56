// Levels 0, 1 and 2 on the town, played by the built game headless from a fresh store: the
// autopilot finishes each of them, and each way of losing that a player finds first loses them
// (level 1 by driving straight into its hurdles until the chances run out, the race by setting
// off long after the computer cars).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "app/app_test_support.h"

namespace app {
namespace {

using nlohmann::json;

struct Outcome {
  std::optional<double> complete, failed;  // when the panels first showed
  std::map<std::string, int> stored;       // the last value saved under each key
  std::vector<std::string> errors;
  std::map<double, json> player_poses;  // by real time
  json level;                           // the last dump of GamePlay
};

Outcome play(int level, const std::string& script) {
  Outcome out;
  for (const json& e : test::play_level(level, script)) {
    const double rt = e["rt"].get<double>();
    if (e["ev"] == "active" && e["value"] == true) {
      if (e["path"] == "Canvas/Complete_Panel" && !out.complete) out.complete = rt;
      if (e["path"] == "Canvas/Failed_Panel" && !out.failed) out.failed = rt;
    }
    if (e["ev"] == "store") out.stored[e["key"]] = e["value"].get<int>();
    if (e["ev"] == "log" && e["level"] == "error") out.errors.push_back(e["msg"]);
    if (e["ev"] == "pose" && e["path"] == "Vehicles/Car_1") out.player_poses[rt] = e;
    if (e["ev"] == "dump" && e["class"] == "GamePlay") out.level = e["fields"];
  }
  return out;
}

double ground_distance(const json& pose, float x, float z) {
  return std::hypot(pose["position"][0].get<double>() - x, pose["position"][2].get<double>() - z);
}

struct Finishing {
  int level;
  const char* script;
  float start_x, start_z;  // the level's start point
  double held_until;       // s: the car waits there until the opening or the race start is over
  double drive_from;       // s: the panel shows no earlier than this (a drive of a minute or more)
};

// The store is fresh, so the pay is the whole of "TotalCash".
TEST(EarlyLevelsRun, TheAutopilotFinishesEachLevel) {
  const Finishing rows[] = {
      // Switched on at once: it waits for the 38.2 s opening, then drives.
      {0, "at 0.5 autopilot on\nat 37 pose player\nat 140 quit\n", -1178.25f, -158, 37, 38.2 + 50},
      {1, "at 0.5 autopilot on\nat 140 quit\n", -1168, -61.75f, 0, 60},
      // The race: the car's own driver once the computer cars have set off.
      {2, "at 15 pose player\nat 15.5 autopilot on\nat 140 quit\n", -1181.75f, -142, 15, 15 + 60},
  };
  for (const Finishing& row : rows) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    const Outcome run = play(row.level, row.script);
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    ASSERT_TRUE(run.complete) << "no complete panel";
    EXPECT_FALSE(run.failed);
    EXPECT_GT(*run.complete, row.drive_from);
    const auto saved = [&](const std::string& key) {
      const auto it = run.stored.find(key);
      return it == run.stored.end() ? std::optional<int>() : it->second;
    };
    EXPECT_EQ(saved("TotalCash"), 1000);
    EXPECT_EQ(saved("UnlockLevel_" + std::to_string(row.level)), 1);
    if (row.held_until > 0) {
      ASSERT_EQ(run.player_poses.count(row.held_until), 1u);
      EXPECT_LT(ground_distance(run.player_poses.at(row.held_until), row.start_x, row.start_z), 0.2)
          << "the car left its start point early";
    }
  }
}

// Forwards through level 1's first hurdle, backwards through it again, over and over: every
// pass costs a chance and the last one fails the level.
std::string into_the_first_hurdle() {
  std::string script = "at 0.5 drive throttle=1\n";
  double t = 5;
  for (int pass = 0; pass < 11; ++pass) {
    script += "at " + std::to_string(t) + " drive throttle=-1\n";
    t += 4.4;  // the reverse gear pulls less, so it runs a little longer
    script += "at " + std::to_string(t) + " drive throttle=1\n";
    t += 4;
  }
  return script + "at " + std::to_string(t) + " dump GamePlay\nat " + std::to_string(t + 8) +
         " quit\n";
}

struct Losing {
  int level;
  std::string script;
  bool chances_spent;  // the level's hurdle chances are what ran out
};

TEST(EarlyLevelsRun, EachLevelIsLostTheWayAPlayerLosesIt) {
  const Losing rows[] = {
      {1, into_the_first_hurdle(), true},
      // The computer cars set off at 15 s; the player's car 20 s after them.
      {2, "at 35 autopilot on\nat 150 quit\n", false},
  };
  for (const Losing& row : rows) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    const Outcome run = play(row.level, row.script);
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    ASSERT_TRUE(run.failed) << "no failed panel";
    EXPECT_FALSE(run.complete);
    EXPECT_EQ(run.stored.count("TotalCash"), 0u);
    EXPECT_EQ(run.stored.count("UnlockLevel_" + std::to_string(row.level)), 0u);
    if (row.chances_spent) {
      EXPECT_LE(run.level["totalChances"].get<int>(), 0);
      EXPECT_EQ(run.level["chanceText"]["text"],
                " " + std::to_string(run.level["totalChances"].get<int>()));
    }
  }
}

}  // namespace
}  // namespace app
