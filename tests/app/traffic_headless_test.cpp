// Level 1's traffic through the headless runner: the traffic cars drive their loops round the
// blocks either side of the level's street, and the one coming up column B waits in front of the
// player's car when it stops across the B2 junction.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/app_test_support.h"

namespace app {
namespace {

using nlohmann::json;

constexpr const char* kCrossing = "Levels/Level_2/L1_Traffic/L1_TrafficCar_1";
constexpr const char* kEastLoop = "Levels/Level_2/L1_Traffic/L1_TrafficCar_3";
constexpr const char* kWalker = "Levels/Level_2/L1_Traffic/L1_Walker_1";

struct Pose {
  double x = 0, y = 0, z = 0;
  bool operator==(const Pose&) const = default;
};
double gap(const Pose& a, const Pose& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(TrafficHeadless, LevelOneTrafficMovesAndWaitsForThePlayerCar) {
  test::TempDir dir;
  // Down row 2 from the start, then stop in the middle of B2; the script runs in time order.
  std::multimap<double, std::string> lines = {{1, "drive throttle=1"},
                                              {11.9, "drive throttle=0 brake=1"},
                                              {13.3, "drive throttle=0 brake=0 handbrake=1"},
                                              {31, "quit"}};
  for (int t : {5, 15, 20, 25, 30})
    for (const char* path : {kCrossing, kEastLoop, kWalker, "player"})
      lines.emplace(t, std::string("pose ") + path);
  std::string script;
  for (const auto& [t, line] : lines) script += "at " + std::to_string(t) + " " + line + "\n";
  auto trace_path = dir / "trace.jsonl";
  auto r = test::run_towndrive({"--headless", "--scene", "GM_PLay", "--level", "1", "--script",
                                dir.write("l1.txt", script).string(), "--trace",
                                trace_path.string(), "--data-dir", (dir / "data").string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;

  std::map<std::string, std::map<int, Pose>> poses;  // by path, then whole second
  for (const json& e : test::read_trace(trace_path)) {
    if (e["ev"] == "log") {
      EXPECT_NE(e["level"], "error") << e.dump();
    }
    if (e["ev"] != "pose") continue;
    const auto& p = e["position"];
    const std::string path = e["path"] == "Vehicles/Car_1" ? "player" : e["path"];
    poses[path][static_cast<int>(e["t"].get<double>() + 0.5)] = {p[0], p[1], p[2]};
  }
  auto& crossing = poses[kCrossing];
  auto& player = poses["player"];
  ASSERT_EQ(crossing.size(), 5u);
  ASSERT_EQ(player.size(), 5u);

  EXPECT_GT(gap(crossing[5], crossing[15]), 30);  // driving its loop at first
  EXPECT_EQ(player[20], player[30]);              // the player's car stands on the crossing
  EXPECT_LT(gap(crossing[20], player[20]), 15);   // just in front of the traffic car
  EXPECT_EQ(crossing[20], crossing[25]);          // which waits as long as it stays
  EXPECT_EQ(crossing[25], crossing[30]);
  EXPECT_GT(gap(poses[kEastLoop][20], poses[kEastLoop][30]), 30);  // others drive on
  EXPECT_GT(gap(poses[kWalker][20], poses[kWalker][30]), 5);
}

}  // namespace
}  // namespace app
