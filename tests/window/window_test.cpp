// The game in a real window under a virtual display: what the screen shows, and a click delivered
// through SDL's event queue.
#include <gtest/gtest.h>

#ifdef TD_HAVE_WINDOW
#include <SDL.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/options.h"
#include "app/window/png_file.h"
#include "app/window/window_run.h"
#include "platform/core/engine.h"
#include "window/sdl_input.h"
#include "window/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using app::window::RgbImage;

// The process id keeps runs going on at the same time apart; anything left under the same name is
// removed first, so the directory starts empty.
fs::path fresh_dir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("td_window_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

struct Rgb {
  int r, g, b;
};

// The mean colour of a small square around a point given as shares of the width and height.
Rgb sample(const RgbImage& img, float fx, float fy, int half = 6) {
  // On a 1280x720 image, 0.5 and 0.04 give pixel (640, 28), and a half of 6 makes a square of 13
  // by 13 pixels around it.
  int cx = static_cast<int>(fx * img.width), cy = static_cast<int>(fy * img.height);
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x) {
      // Pixels off the image are neither added nor counted, so a square over the edge is not
      // darkened by them.
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      const uint8_t* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
      r += p[0], g += p[1], b += p[2], ++n;
    }
  if (n == 0) return {0, 0, 0};
  return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

// Distinct colours in a coarse grid: a blank frame has one or two.
int colour_count(const RgbImage& img) {
  std::set<int> seen;
  for (int y = 0; y < img.height; y += 8)
    for (int x = 0; x < img.width; x += 8) {
      const uint8_t* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
      // Only the top four bits of each channel count, so slight shading does not pass for new
      // colours: (200, 100, 50) becomes 12, 6, 3 and is stored as 0xC63.
      seen.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    }
  return static_cast<int>(seen.size());
}

// The mean is per channel byte, from 0 for equal images up to 255; images of different sizes get
// that maximum.
double mean_difference(const RgbImage& a, const RgbImage& b) {
  if (a.rgb.size() != b.rgb.size()) return 255;
  double sum = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
  return sum / static_cast<double>(a.rgb.size());
}

// Runs the game as a separate process and blocks until it exits, with a data directory and log of
// its own for each name. The checks are EXPECT because gtest's ASSERT cannot be used in a function
// that returns a value, so a failed run still returns an image and callers must check its size
// before using it.
RgbImage shoot(const fs::path& dir, const std::string& name, const std::string& extra, double at) {
  fs::path png = dir / (name + ".png");
  std::string cmd = std::string(TD_TOWNDRIVE_EXE) + " --data-dir " + (dir / name).string() +
                    " --screensize 1280x720 --screenshot " + png.string() + " --at " +
                    std::to_string(at) + " --quit-after-screenshot " + extra + " > " +
                    (dir / (name + ".log")).string() + " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  RgbImage img;
  std::string error;
  EXPECT_TRUE(app::window::read_png(png.string(), img, error)) << error;
  return img;
}

class WindowTest : public ::testing::Test {
 protected:
  // Skipping here keeps gtest from running the test body, so a machine without a display reports a
  // skip rather than a failure.
  void SetUp() override {
    if (!display_.ok()) GTEST_SKIP() << display_.why_not();
  }
  // Built with the fixture, before SetUp, and destroyed after each test. The game started by
  // shoot() inherits its DISPLAY.
  window_test::VirtualDisplay display_;
};

TEST_F(WindowTest, ScreenshotsShowThePolicyScreenAndALevelWithRoadCarAndSky) {
  fs::path dir = fresh_dir("shots");
  RgbImage policy = shoot(dir, "policy", "", 10.5);
  RgbImage level = shoot(dir, "level", "--scene GM_PLay --level 1", 3);
  // These stop the test if a picture could not be read, before any colours are judged.
  ASSERT_EQ(policy.width, 1280);
  ASSERT_EQ(level.width, 1280);
  ASSERT_EQ(level.height, 720);

  EXPECT_GT(colour_count(policy), 4) << "the policy screen is blank";
  EXPECT_GT(colour_count(level), 20) << "the level is blank";
  // Both screens could be colourful and still be the same one; this makes sure that the level
  // really replaced the policy screen.
  EXPECT_GT(mean_difference(policy, level), 20);

  // Where each thing is seen from the chase camera at the start of `--level 1` (level 0 opens
  // with its cut-scene).
  struct Region {
    const char* what;
    float x, y;
    bool (*looks_right)(Rgb);
  };
  // The rules are loose ranges rather than exact colours: the sky is bright and clearly bluer than
  // red, the road dark and nearly grey, the car at least twice as red as green or blue. A road
  // sample of (80, 82, 90) passes, as its red and blue differ by only 10.
  const Region regions[] = {
      {"sky", 0.5f, 0.04f, [](Rgb c) { return c.b > 180 && c.b > c.r + 20 && c.g > c.r; }},
      {"road", 0.42f, 0.92f,
       [](Rgb c) { return c.r < 110 && c.g < 110 && c.b < 120 && std::abs(c.r - c.b) < 25; }},
      {"car", 0.5f, 0.54f, [](Rgb c) { return c.r > 100 && c.r > 2 * c.g && c.r > 2 * c.b; }},
  };
  for (const Region& r : regions) {
    Rgb c = sample(level, r.x, r.y);
    EXPECT_TRUE(r.looks_right(c)) << r.what << " at (" << r.x << ", " << r.y << ") is rgb(" << c.r
                                  << ", " << c.g << ", " << c.b << ")";
  }
  // After a failure the pictures and logs stay on disk for a look.
  if (!HasFailure()) fs::remove_all(dir);
}

TEST_F(WindowTest, AClickOnAcceptThroughSdlLeavesThePolicyScreen) {
  fs::path dir = fresh_dir("click");
  app::Options o;
  std::string error;
  o = *app::parse_options({"--data-dir", (dir / "data").string()}, error);
  bool clicked = false, left_policy = false, timed_out = false;
  // Called repeatedly while run_window runs, this moves forward one stage at a time: wait for the
  // button, click it once, wait for the scene to change, then quit. The flags are captured by
  // reference and read after run_window returns.
  auto hook = [&](td::Engine& engine, SDL_Window* window) {
    const std::string& scene = engine.active_scene_name();
    // Ends the run if the screen never changes, so a lost click fails the test instead of hanging
    // it.
    if (engine.time().real_time > 90) timed_out = true;
    if (clicked && scene != "PP") left_policy = true;
    if (left_policy || timed_out) {
      window_test::push_quit();
      return;
    }
    td::GameObject* accept = engine.find("PP_Panel/Accept");
    // The button can exist before it is shown, so it must also be active. Checking clicked keeps
    // the click to a single one while the scene is still changing.
    if (clicked || scene != "PP" || !accept || !accept->active_in_hierarchy()) return;
    window_test::push_click(engine, window, *accept);
    clicked = true;
  };
  EXPECT_EQ(app::window::run_window(o, hook), 0);
  EXPECT_TRUE(clicked) << "the policy screen never showed its accept button";
  EXPECT_TRUE(left_policy) << "the click did not leave the policy screen";
  EXPECT_FALSE(timed_out);
  fs::remove_all(dir);
}

}  // namespace

#else
// Keeps a test of this name in builds without a window, reported as skipped instead of silently
// absent.
TEST(WindowTest, NotBuilt) {
  GTEST_SKIP() << "this build has no windowed front end";
}
#endif
