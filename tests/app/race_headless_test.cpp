// The race level played through the headless runner: after the opening the player's car is
// left to the autopilot on the race route, and the race ends in one outcome, paid at most once.
#include <gtest/gtest.h>

#include "app/app_test_support.h"

namespace app {
namespace {

using nlohmann::json;

constexpr double kGridZ = -142;  // the player's place on the grid, facing north up column A

bool shows(const json& e, const char* path) {
  return e["ev"] == "active" && e["path"] == path && e["value"] == true;
}

TEST(RaceHeadless, AutopilotRaceEndsInOneOutcomePaidAtMostOnce) {
  test::TempDir dir;
  auto script = dir.write("race.txt",
                          "at 15.5 autopilot on\n"
                          "at 30 pose player\n"
                          "at 130 dump RaceManager\n"
                          "at 130 quit\n");
  auto trace_path = dir / "trace.jsonl";
  auto r = test::run_towndrive({"--headless", "--scene", "GM_PLay", "--level", "2", "--script",
                                script.string(), "--trace", trace_path.string(), "--data-dir",
                                (dir / "data").string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto trace = test::read_trace(trace_path);
  int failed = 0, completed = 0, cash_writes = 0;
  double player_moved = 0;
  for (const json& e : trace) {
    failed += shows(e, "Canvas/Failed_Panel");
    completed += shows(e, "Canvas/Complete_Panel");
    if (e["ev"] == "store" && e["key"] == "TotalCash") {
      ++cash_writes;
      EXPECT_EQ(e["value"], 1000);
    }
    if (e["ev"] == "pose") player_moved = e["position"][2].get<double>();
    if (e["ev"] == "log") {
      EXPECT_NE(e["level"], "error") << e.dump();
    }
  }
  EXPECT_GT(player_moved - kGridZ, 50);  // the autopilot took the car up column A
  EXPECT_EQ(failed + completed, 1);
  EXPECT_EQ(cash_writes, completed);
}

}  // namespace
}  // namespace app
