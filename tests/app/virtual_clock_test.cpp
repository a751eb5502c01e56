// Script times to frame numbers: a time lands on the first frame that reaches it, and nothing
// past the clock's last frame (or NaN) turns into a wrapped frame number.
#include <gtest/gtest.h>

#include <limits>

#include "app/virtual_clock.h"

namespace app {
namespace {

TEST(VirtualClock, TimesLandOnTheirFrames) {
  struct Case {
    double seconds;
    uint64_t first_reaching, last_within;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {0, 1, 0},
      {0.1, 6, 6},  // 0.1 * 60 is 6.000000000000001 in binary
      {0.5, 30, 30},
      {0.51, 31, 30},
      {2, 120, 120},
      {kLatestTime, kLastFrame, kLastFrame},
      // Callers refuse these; the conversion still stays defined.
      {-5, 1, 0},
      {kLatestTime * 2, kLastFrame, kLastFrame},
      {1e300, kLastFrame, kLastFrame},
      {nan, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_frame_reaching(c.seconds), c.first_reaching) << c.seconds;
    EXPECT_EQ(last_frame_within(c.seconds), c.last_within) << c.seconds;
  }
}

TEST(VirtualClock, EveryFrameUpToTheLastKeepsItsOwnTime) {
  // Near the end, neighbouring frames are still told apart by more than the slack.
  for (uint64_t k : {kLastFrame - 1, kLastFrame}) {
    EXPECT_EQ(first_frame_reaching(frame_end_time(k)), k);
    EXPECT_EQ(last_frame_within(frame_end_time(k)), k);
  }
  EXPECT_TRUE(reachable(kLatestTime));
  EXPECT_FALSE(reachable(std::nextafter(kLatestTime, 1e300)));
  EXPECT_FALSE(reachable(-1e-9));
  EXPECT_FALSE(reachable(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
}  // namespace app
