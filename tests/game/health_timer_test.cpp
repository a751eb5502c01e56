// Level 5's health and countdown: car bumps cost health, the countdown starts after its delay
// and decides the level once, and pause and resume share the countdown switch.
#include <cmath>

#include "driving_fixture.h"
#include "platform/ui/graphic.h"

namespace gameplay_test {
namespace {

class HealthTimerTest : public DrivingTest {
 protected:
  bool& timer_active() { return game::PlayerHealthTimer::timerActive(engine); }
  std::string time_label() { return timer().timerText->text; }
  float health_fill() { return timer().healthBar->fill_amount(); }
};

TEST_F(HealthTimerTest, TenCarBumpsFailTheLevel) {
  play(5);
  run_to(1);
  EXPECT_FLOAT_EQ(timer().currentHealth, 100);
  EXPECT_FLOAT_EQ(health_fill(), 1);
  for (int hit = 1; hit <= 9; ++hit) bump("Car");
  EXPECT_FLOAT_EQ(timer().currentHealth, 10);
  EXPECT_NEAR(health_fill(), 0.1, 1e-6);
  EXPECT_EQ(endings(), 0u);
  bump("Tree");  // only cars cost health
  bump("Hurdel");
  EXPECT_FLOAT_EQ(timer().currentHealth, 10);
  bump("Car");
  EXPECT_FLOAT_EQ(timer().currentHealth, 0);
  EXPECT_EQ(endings(), 1u);
  EXPECT_FALSE(on(gp().Levels_Game, 5));
  EXPECT_TRUE(timer().gameEnded);
  EXPECT_FALSE(timer_active());
  // Decided once: no more damage, no countdown.
  bump("Car");
  EXPECT_EQ(endings(), 1u);
  run_to(90);
  EXPECT_EQ(endings(), 1u);
  EXPECT_EQ(completions(), 0);
}

// The countdown starts 16 s in, counts whole seconds 60 ... 1, 0, and wins with health left.
TEST_F(HealthTimerTest, TheLabelCountsWholeSecondsDownToZero) {
  play(5);
  std::vector<std::string> labels;
  const auto won = when(
      [&] {
        if (labels.empty() || labels.back() != time_label()) labels.push_back(time_label());
        return completions() > 0;
      },
      90);
  ASSERT_TRUE(won);
  EXPECT_NEAR(*won, 16 + 60, 0.05);
  std::vector<std::string> expected;
  for (int s = 60; s >= 0; --s) expected.push_back(std::to_string(s));
  EXPECT_EQ(labels, expected);
  EXPECT_EQ(timer().currentTime, 0);
  EXPECT_TRUE(timer().gameEnded);
  EXPECT_FALSE(timer_active());
  run_to(*won + 5);
  EXPECT_EQ(completions(), 1);
  EXPECT_EQ(endings(), 1u);
}

TEST_F(HealthTimerTest, TheCountdownWaitsForTheStartDelay) {
  play(5);
  run_to(16 - kFrame);
  EXPECT_FALSE(timer_active());
  EXPECT_FLOAT_EQ(timer().currentTime, 60);
  run_to(16 + kFrame);
  EXPECT_TRUE(timer_active());
  run_to(26.5);
  EXPECT_NEAR(timer().currentTime, 49.5, 0.02);
  EXPECT_EQ(time_label(), "50");  // rounded up
}

// Pause and resume during the start delay: pausing does not push the start back; resuming
// starts the countdown at once.
TEST_F(HealthTimerTest, PauseAndResumeDuringTheStartDelay) {
  play(5);
  run_to(5);
  gp().Pause_Pane();
  EXPECT_FALSE(timer_active());
  run_to(16 + kFrame);
  EXPECT_TRUE(timer_active());  // still paused, but the delay is over
  run_to(20);
  EXPECT_NEAR(timer().currentTime, 56, 0.02);

  play(5);
  run_to(5);
  gp().Pause_Pane();
  run_to(6);
  gp().Resume_();
  EXPECT_TRUE(timer_active());
  run_to(10);
  EXPECT_NEAR(timer().currentTime, 56, 0.02);
  gp().Pause_Pane();  // a pause during the countdown holds it
  run_to(12);
  EXPECT_NEAR(timer().currentTime, 56, 0.02);
}

// Health stays within 0 and full: a negative amount heals, up to full.
struct Damage {
  float start, damage, after;
  bool fails;
};

const Damage kDamages[] = {
    {100, -10, 100, false}, {50, -10, 60, false}, {100, 30, 70, false},
    {20, 150, 0, true},     {100, 0, 100, false},
};

TEST_F(HealthTimerTest, DamageIsHeldBetweenNoneAndFull) {
  for (const Damage& c : kDamages) {
    SCOPED_TRACE(std::to_string(c.start) + " less " + std::to_string(c.damage));
    play(5);
    run_to(1);
    const size_t before = endings();
    timer().currentHealth = c.start;
    timer().TakeDamage(c.damage);
    EXPECT_FLOAT_EQ(timer().currentHealth, c.after);
    EXPECT_NEAR(health_fill(), c.after / 100, 1e-6);
    EXPECT_EQ(endings() - before, c.fails ? 1u : 0u);
  }
}

// Reaching zero with no health left fails the level rather than winning it.
TEST_F(HealthTimerTest, ZeroWithoutHealthFails) {
  play(5);
  run_to(20);
  timer().currentHealth = 0;  // lost without a decision, as a scene value could leave it
  run_to(16 + 60 + 0.1);
  EXPECT_EQ(completions(), 0);
  EXPECT_EQ(endings(), 1u);
}

// At the end each computer car loses its first child; one without children is left alone.
TEST_F(HealthTimerTest, TheEndHidesEachComputerCarsFirstChild) {
  play(5);
  td::GameObject* with_kids = engine.create_object("Traffic_1");
  td::GameObject* first = engine.create_object("Driver", with_kids);
  td::GameObject* second = engine.create_object("Lights", with_kids);
  td::GameObject* bare = engine.create_object("Traffic_2");
  timer().aiCars = {with_kids, nullptr, bare};
  run_to(1);
  timer().TakeDamage(100);
  EXPECT_FALSE(first->active_self());
  EXPECT_TRUE(second->active_self());
  EXPECT_TRUE(with_kids->active_self());
  EXPECT_TRUE(bare->active_self());
  EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
}

// Outside level 5 the timer stays idle: no countdown, and a bump into a car costs nothing.
TEST_F(HealthTimerTest, OtherLevelsLeaveItIdle) {
  play(1);
  run_to(20);
  EXPECT_FALSE(timer_active());
  bump("Car");
  EXPECT_EQ(endings(), 0u);
  EXPECT_EQ(time_label(), "60");  // as the scene has it
}

}  // namespace
}  // namespace gameplay_test
