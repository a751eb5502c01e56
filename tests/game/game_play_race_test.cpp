// Level 2's race start: the computer cars stay parked until the start delay, or 6 s after a
// skip if that is sooner.
#include <optional>

#include "game_play_fixture.h"

namespace gameplay_test {
namespace {

struct RaceCar {
  bool ai, controller, dynamic;
  bool operator==(const RaceCar&) const = default;
};
constexpr RaceCar kParked{false, false, false};
constexpr RaceCar kRacing{true, true, true};

// The race cars are level 2's children in the scene.
RaceCar state(const GamePlay& g, size_t i) {
  const td::GameObject& o = *g.Levels_Game.at(2)->child(i);
  return {o.get_component<td::AICarController>()->enabled(),
          o.get_component<td::CarController>()->enabled(),
          !o.get_component<td::Rigidbody>()->settings.is_kinematic};
}

std::ostream& operator<<(std::ostream& os, const RaceCar& c) {
  return os << "{ai " << c.ai << ", controller " << c.controller << ", dynamic " << c.dynamic
            << "}";
}

TEST_F(GamePlayTest, ComputerCarsStartAfterTheDelayOrSixSecondsAfterASkip) {
  struct Case {
    std::optional<double> skip_at;
    double cars_at;
  };
  const Case cases[] = {
      {std::nullopt, 15},  // startDelay
      {3, 9},              // the skip's own 6 s come first
      {12, 15},            // startDelay comes first; the skip's run finds them going
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip_at ? "skip at " + std::to_string(*c.skip_at) : "no skip");
    play(2);
    GamePlay& g = gp();
    EXPECT_TRUE(on(g.BTN_SKIP, 1));
    if (c.skip_at) {
      run_to(*c.skip_at);
      ASSERT_TRUE(press("Canvas/SkipButtons/Skip_Level3"));
      EXPECT_FALSE(on(g.CutScene, 5));
      EXPECT_TRUE(camera_on());
      EXPECT_TRUE(ui_on());
    }
    run_to(c.cars_at - kFrame);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(state(g, i), kParked) << i;
    EXPECT_TRUE(on(g.BTN_SKIP, 1));  // up until the start delay, skip or not
    run_to(c.cars_at + kFrame);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(state(g, i), kRacing) << i;

    run_to(15 + kFrame);
    EXPECT_FALSE(on(g.BTN_SKIP, 1));
    EXPECT_TRUE(camera_on());
    EXPECT_TRUE(ui_on());
    EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
  }
}

// The race start touches only positions all three lists have, skips unset entries, and the
// routine's last step skips an unset UI_.
TEST_F(GamePlayTest, RaceStartSkipsWhatIsNotSet) {
  play(2);
  GamePlay& g = gp();
  g.Cars_AI_L5[0] = nullptr;
  g.Cars_AI_L52.resize(2);
  g.Cars_AI_Bodies[1] = nullptr;
  g.UI_ = nullptr;
  run_to(15 + kFrame);
  EXPECT_EQ(state(g, 0), (RaceCar{false, true, true}));
  EXPECT_EQ(state(g, 1), (RaceCar{true, true, false}));
  EXPECT_EQ(state(g, 2), kParked);
  EXPECT_TRUE(camera_on());
  EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
}

TEST_F(GamePlayTest, EnableAICarsAfterDelayRunsTheRaceStartAgain) {
  play(6);
  GamePlay& g = gp();
  g.startDelay = 2;
  g.EnableAICarsAfterDelay();
  EXPECT_TRUE(on(g.BTN_SKIP, 1));
  run_to(2 + kFrame);
  EXPECT_FALSE(on(g.BTN_SKIP, 1));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(state(g, i), kRacing) << i;
}

}  // namespace
}  // namespace gameplay_test
