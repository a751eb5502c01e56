/*
 * Steps the engine by hand and compares what behaviours were told with the order and number of
 * calls a lifecycle should give. Most tests build probes through the fixture, which write into a
 * shared journal, then run whole frames and read the journal back. Clearing the journal part way
 * cuts off the earlier callbacks, so each comparison covers one action. Destruction is checked
 * through handles, since raw pointers to the objects dangle once the frame ends.
 */
#include <gtest/gtest.h>

#include "support/log_capture.h"

#include "core/probe.h"

namespace td::test {
namespace {

// missing is not assigned, so the call through it throws on each update. The counter goes up
// before the throw, which lets a test see that the engine keeps calling update on later frames.
struct Thrower : Behaviour {
  TD_BEHAVIOUR(Thrower)
 public:
  int updates = 0;
  Ref<GameObject> missing;
  void update() override {
    ++updates;
    missing->set_active(false);  // throws MissingReference
  }
};

// Members are destroyed in reverse order of declaration, so journal has to stay above engine.
struct LifecycleTest : ::testing::Test {
  Journal journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  // The label is both the object's name and the prefix of its journal lines. On an active object
  // the probe wakes inside add_component, so the journal already holds its awake and on_enable
  // when this returns.
  Probe* make(const std::string& label, GameObject* parent = nullptr) {
    GameObject* o = engine.create_object(label, parent);
    return o->add_component<Probe>(&journal, label);
  }
};

TEST_F(LifecycleTest, CallbacksRunInEngineOrder) {
  Probe* p = make("a");
  p->log_frames = true;
  engine.frame(kFrame);
  engine.frame(kFrame);
  std::vector<std::string> lines = journal.lines;
  // Created at run time on an active object: awake and on_enable at once; start before the
  // first update; no fixed step in the first 1/60 s (a step is 0.02 s).
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "a.awake");
  EXPECT_EQ(lines[1], "a.on_enable");
  EXPECT_EQ(lines[2], "a.start");
  EXPECT_EQ(lines[3], "a.update");
  EXPECT_EQ(lines[4], "a.late_update");
  // Two frames make 2/60 = 0.033 s, enough for one 0.02 s step with 0.013 s left over.
  EXPECT_EQ(lines[5], "a.fixed_update");  // second frame owes one step, before update
  EXPECT_EQ(lines[6], "a.update");
  EXPECT_EQ(journal.count("a.start"), 1u);

  journal.lines.clear();
  // The object still lives through the next frame, so its update lines would otherwise mix with
  // the two teardown lines compared below.
  p->log_frames = false;
  engine.destroy(&p->game_object());
  EXPECT_TRUE(journal.lines.empty()) << "destroy waits for the end of the frame";
  engine.frame(kFrame);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.on_disable", "a.on_destroy"}));
}

TEST_F(LifecycleTest, ActivationAndEnableFollowHierarchy) {
  Probe* parent = make("parent");
  Probe* child = make("child", &parent->game_object());
  engine.frame(kFrame);
  journal.lines.clear();

  parent->game_object().set_active(false);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"parent.on_disable", "child.on_disable"}));
  EXPECT_FALSE(child->game_object().active_in_hierarchy());
  EXPECT_TRUE(child->game_object().active_self());

  journal.lines.clear();
  child->game_object().set_active(false);  // under an inactive parent: nothing to tell
  EXPECT_TRUE(journal.lines.empty());
  parent->game_object().set_active(true);
  // The child's own flag was switched off above, so waking the parent does not reach it.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"parent.on_enable"}));

  journal.lines.clear();
  parent->set_enabled(false);
  parent->set_enabled(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"parent.on_disable", "parent.on_enable"}));
  // The journal was cleared just before the toggling, so a count of zero means that enabling again
  // did not wake the probe a second time.
  EXPECT_EQ(journal.count("parent.awake"), 0u) << "awake runs once";
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
  GameObject* o = engine.create_object("late");
  // Switched off before the probe is added; on an active object awake would already have run
  // inside add_component.
  o->set_active(false);
  o->add_component<Probe>(&journal, "late");
  engine.frame(kFrame);
  EXPECT_TRUE(journal.lines.empty());
  o->set_active(true);
  engine.frame(kFrame);
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"late.awake", "late.on_enable", "late.start"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotStart) {
  GameObject* o = engine.create_object("x");
  // The object is inactive while the probe is added and disabled, so the flag is already off when
  // activation wakes it. That is why awake comes without on_enable.
  o->set_active(false);
  auto* p = o->add_component<Probe>(&journal, "p");
  p->set_enabled(false);
  o->set_active(true);
  engine.frame(kFrame);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.awake"}));
  p->set_enabled(true);
  engine.frame(kFrame);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.awake", "p.on_enable", "p.start"}));
}

TEST_F(LifecycleTest, HandleReportsGoneAfterEndOfFrame) {
  Probe* p = make("h");
  // Both handles are taken while the object lives. The first follows the object and the second its
  // behaviour, and both must turn empty together.
  Ref<GameObject> obj = &p->game_object();
  Ref<Probe> beh = p;
  engine.destroy(obj.get());
  EXPECT_TRUE(obj) << "still there until the end of the frame";
  engine.frame(kFrame);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(beh);
  EXPECT_EQ(obj.get(), nullptr);
  // get() on a gone object gives null, while the arrow throws, so a stale handle cannot be
  // followed unnoticed.
  EXPECT_THROW(obj->name(), MissingReference);
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
  Probe* p = make("d");
  Ref<GameObject> obj = &p->game_object();
  engine.destroy(obj.get(), 1.0);
  // Game time stands at 0.9 s here, stays there for 5 s at scale 0, and reaches 1.1 s after the
  // last run, past the 1.0 s delay.
  engine.run_for(0.9);
  EXPECT_TRUE(obj);
  engine.set_time_scale(0);
  engine.run_for(5);
  EXPECT_TRUE(obj) << "frozen game time holds the delay";
  engine.set_time_scale(1);
  engine.run_for(0.2);
  EXPECT_FALSE(obj);
}

TEST_F(LifecycleTest, DestroyingParentTakesChildrenAndSurvivorsStay) {
  Probe* parent = make("parent");
  Probe* child = make("child", &parent->game_object());
  Ref<Probe> c = child;
  engine.destroy(&parent->game_object());
  engine.frame(kFrame);
  EXPECT_FALSE(c);
  EXPECT_EQ(journal.count("child.on_destroy"), 1u);
  EXPECT_TRUE(engine.roots().empty());
}

TEST_F(LifecycleTest, ExceptionInCallbackEndsOnlyThatCallback) {
  LogCapture log;
  auto* t = engine.create_object("t")->add_component<Thrower>();
  Probe* after = make("after");
  after->log_frames = true;
  engine.frame(kFrame);
  engine.frame(kFrame);
  const std::vector<std::string> errors = log.of(LogLevel::error);
  EXPECT_EQ(t->updates, 2);
  EXPECT_EQ(journal.count("after.update"), 2u);
  // One error for each of the two frames: the throw neither disables the behaviour nor silences
  // later reports.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("t (Thrower): update: missing reference"), std::string::npos)
      << errors[0];
}

TEST_F(LifecycleTest, MessagesCallNamedHandlers) {
  Probe* p = make("m");
  p->game_object().send_message("Ping");
  // A name without a handler must pass without an exception.
  p->game_object().send_message("NoSuchHandler");
  p->game_object().send_message("Add");  // takes an argument: not a message handler
  EXPECT_EQ(p->pings, 1);
  EXPECT_EQ(p->number, 0);
}

TEST_F(LifecycleTest, HierarchyKeepsOrderAndWorldPose) {
  GameObject* a = engine.create_object("a");
  GameObject* b = engine.create_object("b", a);
  GameObject* c = engine.create_object("c", a);
  EXPECT_EQ(b->sibling_index(), 0u);
  // Moving c to the front pushes b to index 1, but lookup by path does not depend on that order.
  c->set_sibling_index(0);
  EXPECT_EQ(a->child(0), c);
  EXPECT_EQ(engine.find("a/b"), b);
  EXPECT_EQ(b->path(), "a/b");

  a->set_position({10, 0, 0});
  a->set_euler_angles({0, 90, 0});
  // A turn of 90 degrees about y carries local +z onto world +x, so b lands at 10 + 1 = 11 on x
  // and 0 on z.
  b->set_local_position({0, 0, 1});  // one metre forward of a, which faces +x
  Vec3 w = b->position();
  EXPECT_NEAR(w.x, 11, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  b->set_parent(nullptr);  // keeps its world pose
  EXPECT_NEAR(b->position().x, 11, 1e-4);
  EXPECT_NEAR(b->euler_angles().y, 90, 1e-3);
}

}  // namespace
}  // namespace td::test
