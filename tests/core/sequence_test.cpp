/*
 * Checks when sequences, which are coroutines owned by a behaviour, resume and what ends them. A
 * sequence runs up to its first wait as soon as it is started; later steps come from the frames a
 * test runs, and each step notes both clocks. Tests then compare these marks with the deadlines,
 * or ask the sequencer how many sequences are left. Stopping, deactivating and destroying are told
 * apart by which marks are missing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/probe.h"

namespace td::test {
namespace {

// Records the game and real time of each step it reaches.
class Stepper : public Behaviour {
  TD_BEHAVIOUR(Stepper)
 public:
  // Filled together by mark(), so the same index in both is the same step.
  std::vector<double> game_at, real_at;
  int fired = 0;

  void fields(Fields& f) override { f.on("Fire", this, &Stepper::Fire); }
  void Fire() { ++fired; }

  Seq game_waits(double a, double b) {
    co_await wait(a);
    mark();
    co_await wait(b);
    mark();
  }
  Seq real_wait(double s) {
    co_await wait_real(s);
    mark();
  }
  Seq frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await next_frame();
      mark();
    }
  }
  Seq stops_itself() {
    mark();
    // Control comes back from stop_all into the running body, which goes on to its next co_await
    // and is not resumed from there.
    stop_all();
    co_await wait(1);
    mark();  // never reached
  }
  void mark() {
    game_at.push_back(engine().time().time);
    real_at.push_back(engine().time().real_time);
  }
};

struct Orderer : Behaviour {
  TD_BEHAVIOUR(Orderer)
 public:
  // Must be set before a sequence is started, since one() writes through it without a check.
  std::vector<int>* out = nullptr;
  Seq one(int id, double t) {
    co_await wait(t);
    out->push_back(id);
  }
};

struct SequenceTest : ::testing::Test {
  Engine engine;
  // The initializer uses engine, so engine has to be declared first.
  Stepper* s = engine.create_object("owner")->add_component<Stepper>();
};

// First frame whose game clock reaches the deadline, on the 60 fps virtual clock.
double frame_time_at_or_after(double t) { return std::ceil(t * 60.0 - 1e-6) / 60.0; }

TEST_F(SequenceTest, GameWaitsResumeOnTheFrameThatReachesTheDeadline) {
  struct Case {
    double a, b;
  };
  // Whole, fractional and sub-frame waits.
  for (Case c : {Case{4, 34.2}, Case{1.5, 2}, Case{0.01, 0.5}}) {
    // A fresh engine for each case, so no time or sequence carries over from the one before.
    Engine e;
    auto* st = e.create_object("o")->add_component<Stepper>();
    double t0 = e.time().time;
    st->start(st->game_waits(c.a, c.b));
    // The extra half second covers the rounding up of both waits to whole frames.
    e.run_for(c.a + c.b + 0.5);
    ASSERT_EQ(st->game_at.size(), 2u);
    // A wait of 0.01 s is 0.6 of a frame and ends on frame 1, at 0.0167 s. The small amount taken
    // off before rounding up keeps a wait of exactly 240 frames from becoming 241 through
    // floating-point error.
    EXPECT_NEAR(st->game_at[0], frame_time_at_or_after(t0 + c.a), 1e-9) << c.a;
    // The second wait counts from the frame that resumed the first, not from the first deadline.
    EXPECT_NEAR(st->game_at[1], frame_time_at_or_after(st->game_at[0] + c.b), 1e-9) << c.b;
  }
}

TEST_F(SequenceTest, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
  s->start(s->game_waits(1, 1));
  auto* r = engine.create_object("real")->add_component<Stepper>();
  r->start(r->real_wait(1));
  engine.set_time_scale(0);
  engine.run_for(10);
  EXPECT_TRUE(s->game_at.empty());
  ASSERT_EQ(r->real_at.size(), 1u);
  // A wait ends on the first frame at or after its deadline, so it may be up to one frame late.
  EXPECT_NEAR(r->real_at[0], 1.0, 1.0 / 60 + 1e-9);
  engine.set_time_scale(1);
  engine.run_for(2.1);
  ASSERT_EQ(s->game_at.size(), 2u);
  // 10 s passed while game time was frozen, then the full 1 s wait ran: 11 s of real time.
  EXPECT_NEAR(s->real_at[0], 11.0, 1.0 / 60 + 1e-9) << "resumes where it stood";
}

TEST_F(SequenceTest, NextFrameResumesOncePerFrame) {
  s->start(s->frames(3));
  EXPECT_TRUE(s->game_at.empty()) << "runs to its first wait, then yields";
  engine.frame(kFrame);
  engine.frame(kFrame);
  engine.frame(kFrame);
  EXPECT_EQ(s->game_at.size(), 3u);
  // A sequence that has run to its end is dropped by the sequencer.
  EXPECT_EQ(engine.sequencer().count(), 0u);
}

TEST_F(SequenceTest, StopOneStopAllAndStopFromInside) {
  SeqHandle h = s->start(s->game_waits(1, 1));
  s->start(s->game_waits(1, 1));
  s->stop(h);
  engine.run_for(3);
  // Each sequence leaves two marks, so both running would give four.
  EXPECT_EQ(s->game_at.size(), 2u) << "only the second sequence ran";

  s->game_at.clear();
  s->start(s->game_waits(1, 1));
  s->start(s->game_waits(1, 1));
  s->stop_all();
  engine.run_for(3);
  EXPECT_TRUE(s->game_at.empty());

  s->start(s->stops_itself());
  engine.run_for(2);
  EXPECT_EQ(s->game_at.size(), 1u);
  EXPECT_EQ(engine.sequencer().count(), 0u);
}

TEST_F(SequenceTest, DeactivatingTheObjectStopsSequencesDisablingDoesNot) {
  GameObject* parent = engine.create_object("parent");
  auto* child = engine.create_object("child", parent)->add_component<Stepper>();
  child->start(child->game_waits(1, 1));
  s->start(s->game_waits(1, 1));

  s->set_enabled(false);  // a disabled behaviour keeps its sequences
  parent->set_active(false);  // stops the child's, even though only an ancestor changed
  engine.run_for(3);
  EXPECT_EQ(s->game_at.size(), 2u);
  EXPECT_TRUE(child->game_at.empty());
  parent->set_active(true);
  engine.run_for(3);
  EXPECT_TRUE(child->game_at.empty()) << "a stopped sequence does not come back";
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectDoesNothing) {
  set_log_echo(false);
  s->game_object().set_active(false);
  // The handle that comes back is empty, and nothing is left waiting.
  EXPECT_FALSE(s->start(s->game_waits(0.1, 0.1)));
  set_log_echo(true);
  EXPECT_EQ(engine.sequencer().count(), 0u);
}

TEST_F(SequenceTest, SequencesEndWithTheirOwner) {
  s->start(s->game_waits(1, 1));
  // One sequence waits on each clock, so both kinds must go with the owner.
  s->start(s->real_wait(1));
  EXPECT_EQ(engine.sequencer().count(), 2u);
  engine.destroy(&s->game_object());
  engine.frame(kFrame);
  EXPECT_EQ(engine.sequencer().count(), 0u);
  engine.run_for(3);  // nothing resumes into freed memory (the sanitizer build checks)
}

TEST_F(SequenceTest, InvokeCallsByNameAfterGameSecondsAndSurvivesDeactivation) {
  s->invoke("Fire", 1.0);
  s->invoke("Fire", 2.0);
  engine.run_for(1.05);
  EXPECT_EQ(s->fired, 1);
  s->game_object().set_active(false);
  // Brings game time to 2.05 s, past the second call, while the object is inactive.
  engine.run_for(1.0);
  EXPECT_EQ(s->fired, 2);
  s->game_object().set_active(true);
  s->invoke("Fire", 1.0);
  // The object had to be active again first, because start does nothing on an inactive one.
  s->start(s->game_waits(1, 0));
  s->cancel_invoke();  // the delayed call only, not the sequence
  engine.run_for(2.0);
  EXPECT_EQ(s->fired, 2);
  EXPECT_EQ(s->game_at.size(), 2u);
}

TEST_F(SequenceTest, ManyWaitingSequencesResumeInDeadlineOrder) {
  std::vector<int> order;
  auto* o = engine.create_object("o")->add_component<Orderer>();
  o->out = &order;
  // Same deadline keeps start order; earlier deadlines first.
  o->start(o->one(1, 0.5));
  o->start(o->one(2, 0.25));
  o->start(o->one(3, 0.5));
  o->start(o->one(4, 0.1));
  engine.run_for(1);
  // Deadlines are 0.1 for 4, 0.25 for 2, and 0.5 for both 1 and 3, where 1 was started first.
  EXPECT_EQ(order, (std::vector<int>{4, 2, 1, 3}));
}

}  // namespace
}  // namespace td::test
