/*
 * Synthesizes each clip by name and measures the samples themselves, so that length, loudness and
 * the joins at either end are checked without playing anything.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/clip_synth.h"

namespace td {
namespace {

// Each generated clip: how long it is, whether it loops, and that it stays soft and clean.
TEST(ClipSynthTest, ClipsAreSoftCleanAndTheRightLength) {
  struct Case {
    const char* name;
    double min_s, max_s;
    bool loops;
    SoundGroup group;
  } cases[] = {
      {"bg_music", 8, 30, true, SoundGroup::music},
      {"celebration", 1, 3, false, SoundGroup::effects},
      {"engine", 0.5, 2, true, SoundGroup::effects},
      {"squeal", 0.2, 1, false, SoundGroup::effects},
      {"hit", 0.1, 0.6, false, SoundGroup::effects},
      {"spark", 0.1, 0.6, false, SoundGroup::effects},
      {"click", 0.01, 0.1, false, SoundGroup::effects},
  };
  // Ties the table to the list of names, so adding a clip without giving it a row here fails the
  // test.
  ASSERT_EQ(std::size(cases), synthesized_clip_names().size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = synthesize_clip(c.name);
    ASSERT_TRUE(clip);
    EXPECT_GE(clip->seconds(), c.min_s);
    EXPECT_LE(clip->seconds(), c.max_s);
    EXPECT_EQ(clip->loops, c.loops);
    EXPECT_EQ(clip->group, c.group);
    float peak = 0;
    double energy = 0;
    for (float s : clip->samples) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
      energy += s * s;
    }
    EXPECT_LE(peak, 0.75f) << "nothing loud";
    // Mean square above 1e-4 means an RMS level above 0.01.
    EXPECT_GT(energy / clip->samples.size(), 1e-4) << "not silent";
    const auto& s = clip->samples;
    if (c.loops) {
      // A loop jumps from its last sample straight to its first, so only the step between them
      // matters; a one-shot meets silence at both ends and has to be near zero there.
      EXPECT_LT(std::abs(s.back() - s.front()), 0.1f) << "the loop's seam does not click";
    } else {
      EXPECT_LT(std::abs(s.front()), 0.05f) << "starts without a click";
      EXPECT_LT(std::abs(s.back()), 0.05f) << "ends without a click";
    }
  }
  EXPECT_FALSE(synthesize_clip("level0_opening"));
}

TEST(ClipSynthTest, TheSameClipEveryRun) {
  // Samples are compared exactly, so noise drawn from a varying seed, or from state carried over
  // between calls, would fail.
  EXPECT_EQ(synthesize_clip("spark")->samples, synthesize_clip("spark")->samples);
}

}  // namespace
}  // namespace td
