// Level 1 played to its finish in a real window with nothing but key presses on SDL's queue:
// the opening skipped by a click, then arrow keys held and let go, from what the car's pose
// shows each frame, like a player watching the road.
#include <gtest/gtest.h>

#ifdef TD_HAVE_WINDOW
#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "app/window/window_run.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "window/sdl_input.h"
#include "window/virtual_display.h"

namespace {

namespace fs = std::filesystem;

// Sanitizer builds draw a frame in a large fraction of a second: too slow to steer by.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kFramesFastEnough = false;
#else
constexpr bool kFramesFastEnough = true;
#endif

constexpr double kGiveUp = 200;      // s of real time
constexpr float kCruise = 12;        // m/s on the straights
constexpr float kCorner = 4;         // m/s into a corner
constexpr float kStuck = 0.3f;       // m/s: slower than this with the throttle held is stuck
constexpr double kStuckFor = 1.5;    // s stuck before backing off
constexpr double kBackOff = 1.5;     // s of reverse
constexpr float kSteerDead = 0.05f;  // rad of heading error left alone

struct Point {
  float x, z;
};

// The level's own demo route, the way the autopilot drives it.
std::vector<Point> route_of(td::Engine& engine) {
  std::vector<Point> out;
  if (td::GameObject* r = engine.find("Levels/Level_1/DemoRoute"))
    for (td::GameObject* c : r->children()) out.push_back({c->position().x, c->position().z});
  return out;
}

// The player's hands: keys held from one frame to the next, changed only when the wish changes.
struct Hands {
  bool up = false, down = false, left = false, right = false;
  void want(SDL_Keycode key, bool& held, bool on) {
    if (held == on) return;
    window_test::push_key(key, on);
    held = on;
  }
  void release() {
    want(SDLK_UP, up, false), want(SDLK_DOWN, down, false);
    want(SDLK_LEFT, left, false), want(SDLK_RIGHT, right, false);
  }
};

// Follows the route: a point some metres ahead on it, steered at with full-lock taps, and a speed
// that drops before each corner.
class RouteDriver {
 public:
  explicit RouteDriver(std::vector<Point> route) : route_(std::move(route)) {}

  void drive(double now, td::Vec3 position, td::Vec3 forward, float speed, Hands& hands) {
    // Move on along the route while the next point is nearer than the current segment's end.
    while (next_ + 1 < route_.size() && distance(position, route_[next_]) < 6) ++next_;
    const Point aim = ahead(position, 3 + 0.5f * speed);
    const float dx = aim.x - position.x, dz = aim.z - position.z;
    const float fx = forward.x, fz = forward.z;
    // Positive: the aim lies to the right (+x is right of +z in this world).
    const float error = std::atan2(fz * dx - fx * dz, fx * dx + fz * dz);
    // Against a post or a kerb: back off with the wheel the other way, as a player would.
    if (hands.up && speed < kStuck) {
      if (stuck_since_ < 0) stuck_since_ = now;
      if (now - stuck_since_ > kStuckFor) backing_until_ = now + kBackOff;
    } else {
      stuck_since_ = -1;
    }
    if (now < backing_until_) {
      hands.want(SDLK_UP, hands.up, false);
      hands.want(SDLK_DOWN, hands.down, true);
      hands.want(SDLK_RIGHT, hands.right, error < 0);
      hands.want(SDLK_LEFT, hands.left, error > 0);
      stuck_since_ = -1;
      return;
    }
    hands.want(SDLK_RIGHT, hands.right, error > kSteerDead);
    hands.want(SDLK_LEFT, hands.left, error < -kSteerDead);
    const float target = corner_ahead(position) ? kCorner : kCruise;
    hands.want(SDLK_UP, hands.up, speed < target - 0.3f);
    hands.want(SDLK_DOWN, hands.down, speed > target + 1.5f);
  }
  size_t next() const { return next_; }

 private:
  static float distance(td::Vec3 p, Point q) { return std::hypot(q.x - p.x, q.z - p.z); }
  // The point `reach` metres on from the car along the route, from the segment it is on.
  Point ahead(td::Vec3 p, float reach) const {
    Point from{p.x, p.z};
    for (size_t i = next_; i < route_.size(); ++i) {
      const float d = std::hypot(route_[i].x - from.x, route_[i].z - from.z);
      if (d >= reach) {
        const float t = reach / d;
        return {from.x + (route_[i].x - from.x) * t, from.z + (route_[i].z - from.z) * t};
      }
      reach -= d;
      from = route_[i];
    }
    return route_.back();
  }
  // A turn of over 30 degrees at the next point, within 25 m.
  bool corner_ahead(td::Vec3 p) const {
    if (next_ == 0 || next_ + 1 >= route_.size() || distance(p, route_[next_]) > 30) return false;
    const Point a = route_[next_ - 1], b = route_[next_], c = route_[next_ + 1];
    const float h1 = std::atan2(b.x - a.x, b.z - a.z), h2 = std::atan2(c.x - b.x, c.z - b.z);
    return std::fabs(std::remainder(h2 - h1, 2 * static_cast<float>(M_PI))) > 0.52f;
  }

  std::vector<Point> route_;
  size_t next_ = 1;
  double stuck_since_ = -1, backing_until_ = -1;
};

class KeyboardLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kFramesFastEnough) GTEST_SKIP() << "frames under a sanitizer are too slow to steer by";
    if (!display_.ok()) GTEST_SKIP() << display_.why_not();
  }
  window_test::VirtualDisplay display_;
};

TEST_F(KeyboardLevelTest, ArrowKeysAloneTakeLevelOneToItsFinish) {
  const fs::path dir = fs::temp_directory_path() / ("td_window_keys_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::string error;
  const auto o = app::parse_options({"--data-dir", dir.string(), "--scene", "GM_PLay", "--level",
                                     "0", "--screensize", "1280x720", "--ads", "in_service=false"},
                                    error);
  ASSERT_TRUE(o) << error;
  Hands hands;
  std::optional<RouteDriver> driver;
  bool skipped = false, finished = false, failed = false, timed_out = false, no_route = false;
  double drive_start = -1, finish_time = -1, next_mark = 0;
  std::string trail;  // where the car was every 5 s, for a failure's message
  auto hook = [&](td::Engine& engine, SDL_Window* window) {
    if (engine.time().real_time > kGiveUp) timed_out = true;
    auto shown = [&](const char* path) {
      td::GameObject* p = engine.find(path);
      return p && p->active_in_hierarchy();
    };
    if (shown("Canvas/Complete_Panel") && !finished)
      finished = true, finish_time = engine.time().real_time;
    if (shown("Canvas/Failed_Panel")) failed = true;
    if (finished || failed || timed_out || no_route) {
      hands.release();
      window_test::push_quit();
      return;
    }
    if (!skipped) {
      td::GameObject* skip = engine.find("Canvas/SkipButtons/Skip_Level1");
      if (skip && skip->active_in_hierarchy() && engine.time().real_time > 3) {
        window_test::push_click(engine, window, *skip);
        skipped = true;
      }
      return;
    }
    td::GameObject* car = engine.find("Vehicles/Car_1");
    if (!car || shown("Canvas/Loading_Panel")) return;
    if (!driver) {
      std::vector<Point> route = route_of(engine);
      if (route.size() < 2) {
        no_route = true;
        return;
      }
      driver.emplace(std::move(route));
      drive_start = engine.time().real_time;
    }
    auto* body = car->get_component<td::Rigidbody>();
    const td::Vec3 v = body ? body->velocity() : td::Vec3{};
    if (engine.time().real_time >= next_mark) {
      char mark[96];
      std::snprintf(mark, sizeof mark, "  %.0f s: (%.0f, %.0f) toward point %zu\n",
                    engine.time().real_time, car->position().x, car->position().z, driver->next());
      trail += mark;
      next_mark = engine.time().real_time + 5;
    }
    driver->drive(engine.time().real_time, car->position(), car->forward(), std::hypot(v.x, v.z),
                  hands);
  };
  EXPECT_EQ(app::window::run_window(*o, hook), 0);
  EXPECT_TRUE(skipped) << "the opening's skip button never showed";
  EXPECT_FALSE(no_route) << "Levels/Level_1/DemoRoute has fewer than two points";
  EXPECT_FALSE(failed) << "the level failed";
  EXPECT_FALSE(timed_out) << "no finish in " << kGiveUp << " s; the driver was heading for point "
                          << (driver ? driver->next() : 0) << "; the car was at\n"
                          << trail;
  EXPECT_TRUE(finished);
  if (finished)
    std::printf("level 1 finished %.1f s after the keys took over\n", finish_time - drive_start);
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
#endif
