// The same game, seed and script give the same run, event for event: the race level, with its
// computer cars, physics and timed sequences, played twice from the game's own scene files.
#include <gtest/gtest.h>

#include "app/app_test_support.h"

namespace app {
namespace {

TEST(Determinism, TwoRunsOfTheRaceLeaveIdenticalTraces) {
  test::TempDir dir;
  auto script = dir.write("race.txt",
                          "at 1 drive throttle=1\n"
                          "at 3 call GamePlay.SKip_1\n"
                          "at 6 drive throttle=1 steer=0.4\n"
                          "at 9 drive throttle=0.5 steer=-0.2 brake=0\n"
                          "at 10 pose player\n"
                          "at 12 dump GamePlay\n"
                          "at 14 pose player\n");
  std::string traces[2];
  for (int i = 0; i < 2; ++i) {
    auto trace = dir / ("trace" + std::to_string(i) + ".jsonl");
    auto r = test::run_towndrive({"--headless", "--scene", "GM_PLay", "--level", "2", "--seed", "7",
                                  "--script", script.string(), "--trace", trace.string(),
                                  "--data-dir", (dir / ("data" + std::to_string(i))).string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    traces[i] = test::read_file(trace);
  }
  ASSERT_FALSE(traces[0].empty());
  EXPECT_NE(traces[0].find("\"ev\":\"pose\""), std::string::npos);
  EXPECT_EQ(traces[0], traces[1]);
}

}  // namespace
}  // namespace app
