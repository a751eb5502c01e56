// Rewind: how long a history is kept, the ring that holds it, and playing it back on level 1's
// car newest first, one state a physics step.
#include <cmath>
#include <deque>

#include "driving_fixture.h"
#include "platform/ui/ui_system.h"

namespace gameplay_test {
namespace {

using game::CarState;
using game::rewind_capacity;
using game::driving::StateRing;

struct Capacity {
  double duration, step;
  int32_t frequency;
  int64_t states;
};

// Steps and durations that are exact in binary where a half is at stake.
const Capacity kCapacities[] = {
    {5, 0.02, 2, 125},   {5, 0.02, 1, 250},
    {5, 0.01, 2, 250},   {0.3, 0.02, 2, 8},
    {1.25, 0.25, 2, 2},  {1.75, 0.25, 2, 4},
    {0.25, 0.25, 2, 0},  // halves to even
    {0.375, 0.25, 1, 2}, {5, 0.02, 0, 0},
    {5, 0.02, -2, 0},    {0, 0.02, 2, 0},
    {-5, 0.02, 2, 0},    {NAN, 0.02, 2, 0},
    {5, 0, 2, 0},        {1e9, 0.02, 2, game::kMaxRewindStates},  // bounded, whatever the setting
};

TEST(RewindCapacity, NearestWholeNumberWithHalvesToEven) {
  for (const Capacity& c : kCapacities) {
    EXPECT_EQ(rewind_capacity(c.duration, c.step, c.frequency), c.states)
        << c.duration << " s, step " << c.step << ", every " << c.frequency;
  }
}

// The ring against a plain double-ended queue, through growth, wrap-around and both ends.
TEST(StateRing, KeepsOrderThroughWrapsAndGrowth) {
  StateRing<int> ring;
  std::deque<int> model;
  int next = 0;
  const char* script =
      "pppppfffpppppppppppppppppppppbbfpppppfffffffffffffffbbbbbbbbbbbbbbbbbbbbbbbbbf";
  for (const char* op = script; *op; ++op) {
    if (*op == 'p') {
      ring.push_back(next);
      model.push_back(next++);
    } else if (*op == 'f') {
      ring.pop_front();
      if (!model.empty()) model.pop_front();
    } else {
      ring.pop_back();
      if (!model.empty()) model.pop_back();
    }
    ASSERT_EQ(ring.size(), model.size()) << "after op " << (op - script);
    for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(ring[i], model[i]) << "entry " << i;
  }
  EXPECT_TRUE(ring.empty());
}

// Held at one length, the ring settles on its storage and never moves its entries again.
TEST(StateRing, AtCapacityItStopsAllocating) {
  StateRing<int> ring;
  ring.reserve(125);
  const size_t storage = ring.storage();
  for (int i = 0; i < 10000; ++i) {
    if (ring.size() >= 125) ring.pop_front();
    ring.push_back(i);
  }
  EXPECT_EQ(ring.storage(), storage);
  EXPECT_EQ(ring.size(), 125u);
  EXPECT_EQ(ring.front(), 10000 - 125);
  EXPECT_EQ(ring.back(), 9999);
}

// Sees the car after RewindSystem's step and before the physics moves it.
class CarWatch : public td::Behaviour {
  TD_BEHAVIOUR(CarWatch)
 public:
  struct Seen {
    double t;
    td::Vec3 position, velocity;
    bool rewinding;
    size_t states;
  };
  td::GameObject* car = nullptr;
  game::RewindSystem* rewind = nullptr;
  std::vector<Seen> seen;
  // Presses rewind again in the very step a rewind runs out; the game time it did.
  bool press_again_when_done = false;
  double pressed_again = 0;

  void fixed_update() override {
    auto* body = car->get_component<td::Rigidbody>();
    const bool ran_out = !seen.empty() && seen.back().rewinding && !rewind->isRewinding;
    seen.push_back({engine().time().time, car->position(), body->velocity(), rewind->isRewinding,
                    rewind->states().size()});
    if (ran_out && press_again_when_done) {
      press_again_when_done = false;
      pressed_again = engine().time().time;
      rewind->StartRewind();
    }
  }
};

class RewindTest : public DrivingTest {
 protected:
  CarWatch* watch = nullptr;

  // Level 1 with the car driving off at full throttle, watched every step.
  void drive_off() {
    play(1);
    watch = engine.create_object("Watch")->add_component<CarWatch>();
    watch->car = &vehicle();
    watch->rewind = &rewind();
    car().set_inputs({1, 0, 0, 0});
  }
  // What the car was like at game time `t` (the last step at or before it).
  const CarWatch::Seen& seen_at(double t) const {
    const CarWatch::Seen* best = &watch->seen.front();
    for (const auto& s : watch->seen)
      if (s.t <= t + 1e-9) best = &s;
    return *best;
  }
  static bool same(td::Vec3 a, td::Vec3 b) { return td::distance(a, b) < 1e-5f; }
};

TEST_F(RewindTest, FiveSecondsAtFiftyStepsASecondAre125States) {
  drive_off();
  run_to(6);
  EXPECT_EQ(rewind().states().size(), 125u);
  EXPECT_EQ(rewind().index, 0);
  // Oldest first, one every other step; level 1's start faces east, along +x.
  const auto& s = rewind().states();
  for (size_t i = 1; i < s.size(); ++i)
    ASSERT_GT(s[i].position.x, s[i - 1].position.x) << "state " << i;
}

// A full rewind plays 125 states in 2.5 s and leaves the car at the oldest one, moving as it
// moved then: where it was 5 s before the press, give or take one recording interval.
TEST_F(RewindTest, AFullRewindEndsAtTheOldestStateWithItsVelocities) {
  drive_off();
  run_to(6);
  const CarState oldest = rewind().states().front();
  const double pressed = now();
  const double pressed_at = engine.time().time;
  rewind().StartRewind();
  EXPECT_FALSE(car().settings.engineRunning);
  EXPECT_NEAR(body().settings.drag, 12, 1e-6);

  const auto done = when([&] { return !rewind().isRewinding; }, 10);
  ASSERT_TRUE(done);
  EXPECT_NEAR(*done - pressed, 2.5, 0.04);
  EXPECT_TRUE(rewind().states().empty());

  // The last state played back, as the physics step found it.
  const CarWatch::Seen* last = nullptr;
  for (const auto& s : watch->seen)
    if (s.rewinding && s.states == 0) last = &s;
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(same(last->position, oldest.position));
  EXPECT_TRUE(same(last->velocity, oldest.velocity));
  EXPECT_GT(oldest.velocity.length(), 2);  // it was moving

  const CarWatch::Seen& before = seen_at(pressed_at - 5);
  // The car was gathering speed: one interval at the faster of the two.
  const float interval = 0.04f * std::max(before.velocity.length(), oldest.velocity.length());
  EXPECT_LE(td::distance(oldest.position, before.position), interval + 1e-3f);

  // Driving again, held by drag for 2 s.
  EXPECT_TRUE(car().settings.engineRunning);
  EXPECT_FALSE(body().settings.is_kinematic);
  run_to(*done + 2 - kFrame);
  EXPECT_NEAR(body().settings.drag, 12, 1e-6);
  run_to(*done + 2 + kFrame);
  EXPECT_NEAR(body().settings.drag, 0.01, 1e-6);
}

// With nothing recorded, a rewind ends in the next step: engine on, drag 12 for 2 s, then 0.01.
// Right after a full rewind the history is empty again, so pressing at once does the same.
TEST_F(RewindTest, AnEmptyHistoryEndsTheRewindAtOnce) {
  for (bool after_full_rewind : {false, true}) {
    SCOPED_TRACE(after_full_rewind ? "right after a full rewind" : "before anything is recorded");
    drive_off();
    if (after_full_rewind) {
      run_to(6);
      watch->press_again_when_done = true;
      rewind().StartRewind();
      ASSERT_TRUE(when([&] { return watch->pressed_again > 0; }, 10));
    } else {
      rewind().StartRewind();
    }
    const double pressed = after_full_rewind ? watch->pressed_again - level_start : now();
    EXPECT_TRUE(rewind().isRewinding);
    EXPECT_TRUE(rewind().states().empty());
    step();
    EXPECT_FALSE(rewind().isRewinding);
    EXPECT_TRUE(car().settings.engineRunning);
    run_to(pressed + 2 - kFrame);
    EXPECT_NEAR(body().settings.drag, 12, 1e-6);
    run_to(pressed + 2 + 0.03);
    EXPECT_NEAR(body().settings.drag, 0.01, 1e-6);
  }
}

// Stopping midway keeps the unplayed, older part; the next rewind carries on from there.
TEST_F(RewindTest, AStoppedRewindResumesWhereItStopped) {
  drive_off();
  run_to(6);
  std::vector<CarState> history;
  for (size_t i = 0; i < rewind().states().size(); ++i) history.push_back(rewind().states()[i]);
  rewind().StartRewind();
  run_to(now() + 1);
  rewind().StopRewind();
  const size_t left = rewind().states().size();
  EXPECT_NEAR(static_cast<double>(left), 125 - 50, 1.5);
  for (size_t i = 0; i < left; ++i)
    ASSERT_TRUE(same(rewind().states()[i].position, history[i].position));

  rewind().StartRewind();  // at once: nothing new was recorded in between
  const size_t seen_before = watch->seen.size();
  step();
  ASSERT_GT(watch->seen.size(), seen_before);
  EXPECT_TRUE(same(watch->seen[seen_before].position, history[left - 1].position));
  EXPECT_EQ(rewind().states().size(), left - (watch->seen.size() - seen_before));
}

// A recording stopped early keeps its older part and appends after it.
TEST_F(RewindTest, RecordingAfterAnEarlyStopAppendsToTheOlderPart) {
  drive_off();
  run_to(6);
  rewind().StartRewind();
  run_to(now() + 1);
  rewind().StopRewind();
  const size_t left = rewind().states().size();
  const CarState last_kept = rewind().states().back();
  run_to(now() + 1);
  EXPECT_NEAR(static_cast<double>(rewind().states().size()), static_cast<double>(left) + 25, 1.5);
  EXPECT_TRUE(same(rewind().states()[left - 1].position, last_kept.position));
}

// Lowering recordDuration while driving: the history loses one state per recording, so it keeps
// its length instead of dropping to the new capacity.
TEST_F(RewindTest, ALowerDurationShrinksTheHistoryOneStateAtATime) {
  drive_off();
  run_to(6);
  rewind().recordDuration = 2.5f;  // 62 states
  run_to(8);
  EXPECT_EQ(rewind().states().size(), 125u);
  rewind().recordDuration = 5;
  run_to(9);
  EXPECT_EQ(rewind().states().size(), 125u);
}

// Settings that keep the history from working: nothing is recorded, one error says why.
struct BadSetting {
  const char* name;
  float duration;
  int32_t frequency;
  bool reported;
};

const BadSetting kBadSettings[] = {
    {"frequency 0", 5, 0, true},
    {"duration 0", 0, 2, false},
    {"a car left out of the list", 5, 2, false},
};

TEST_F(RewindTest, SettingsThatKeepNothingRecordNothing) {
  for (const BadSetting& c : kBadSettings) {
    SCOPED_TRACE(c.name);
    const size_t errors = trace.errors().size();
    drive_off();
    rewind().recordDuration = c.duration;
    rewind().recordFrequency = c.frequency;
    if (std::string(c.name).find("car") != std::string::npos) rewind().carController.clear();
    run_to(2);
    EXPECT_TRUE(rewind().states().empty());
    EXPECT_EQ(trace.errors().size() - errors, c.reported ? 1u : 0u);
    rewind().StartRewind();
    step();
    EXPECT_FALSE(rewind().isRewinding);
  }
}

// The driving UI's rewind button: held down it rewinds, let go it stops.
TEST_F(RewindTest, TheRewindButtonRewindsWhileHeld) {
  drive_off();
  run_to(6);
  td::GameObject* button = engine.find("Canvas/Driving_UI/Rules_UI/Rewind");
  ASSERT_NE(button, nullptr);
  td::ui(engine).pointer_down(td::ui(engine).rect_of(*button).center());
  EXPECT_TRUE(rewind().isRewinding);
  run_to(7);
  EXPECT_TRUE(rewind().isRewinding);
  td::ui(engine).pointer_up(td::ui(engine).rect_of(*button).center());
  EXPECT_FALSE(rewind().isRewinding);
  EXPECT_NEAR(static_cast<double>(rewind().states().size()), 75, 1.5);
}

}  // namespace
}  // namespace gameplay_test
