/*
 * Steps an Engine with the animation components registered and checks how animators, clips and
 * particle effects behave over game time. Components are added directly or loaded from scene text,
 * and the tests switch enabled, active and time scale between frames to see what stops, holds or
 * carries on. Journal records the calls that clip events make.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/anim_components.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/engine.h"
#include "platform/core/field_json.h"

namespace td::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class Journal : public Behaviour {
  TD_BEHAVIOUR(Journal)
 public:
  std::vector<std::string> calls;
  // Publishes the method under the text name that the bindings below use to reach it.
  void fields(Fields& f) override { f.on("Note", this, &Journal::Note); }
  void Note(const std::string& s) { calls.push_back(s); }
};

struct AnimTest : ::testing::Test {
  Engine engine;
  AnimTest() {
    // Scene text refers to component types by name, so they are registered before a test loads a
    // scene.
    register_anim_components(engine.registry());
    engine.registry().add<Journal>();
  }
};

TEST_F(AnimTest, AnimatorBoolsStartFalseAndKeepWhatIsSet) {
  auto* a = engine.create_object("Car0")->add_component<Animator>();
  EXPECT_FALSE(a->get_bool("two")) << "an unknown parameter reads false";
  // Setting the same value twice in a row is included, since a repeat must leave the parameter as
  // it is, not toggle it.
  const std::pair<const char*, bool> steps[] = {
      {"two", true}, {"open", true}, {"two", false}, {"two", false}, {"open", true}};
  for (auto [name, value] : steps) {
    a->set_bool(name, value);
    EXPECT_EQ(a->get_bool(name), value) << name;
  }
  EXPECT_FALSE(a->get_bool("two"));
  EXPECT_TRUE(a->get_bool("open"));
  a->set_enabled(false);
  a->set_bool("two", true);
  EXPECT_TRUE(a->get_bool("two")) << "a disabled animator still takes parameters";
  nlohmann::json state;
  a->describe_state(state);
  // Lists both parameters with their latest values, including the one set while disabled.
  EXPECT_EQ(state["bools"], (nlohmann::json{{"two", true}, {"open", true}}));
}

TEST_F(AnimTest, AnimatorStateFollowsTransitionsWhileEnabled) {
  engine.scenes().add_text("Garage", R"({"objects": [{"name": "Car0", "components": [
    {"type": "Animator", "fields": {"controller": "car_turntable", "state": "Idle",
      "bools": [{"name": "two", "value": false}],
      "transitions": [{"from": "Idle", "to": "Leave", "when": "two", "is": true},
                      {"from": "Leave", "to": "Idle", "when": "two", "is": false},
                      {"from": "*", "to": "Spin", "when": "spin"}]}}]}]})");
  engine.load_scene_now("Garage");
  auto* a = engine.find("Car0")->get_component<Animator>();
  EXPECT_EQ(a->controller, "car_turntable");
  // Nothing fires in this frame: Idle to Leave needs two to be true, and the rule that wants it
  // false starts from Leave.
  engine.frame(kFrame);
  EXPECT_EQ(a->state(), "Idle");
  a->set_bool("two", true);
  engine.frame(kFrame);
  EXPECT_EQ(a->state(), "Leave");
  a->set_enabled(false);
  // The value is kept although the animator is disabled, so the way back to Idle is open from here
  // on, but it is taken only in the first frame after enabling.
  a->set_bool("two", false);
  engine.frame(kFrame);
  EXPECT_EQ(a->state(), "Leave") << "a disabled animator stands still";
  a->set_enabled(true);
  engine.frame(kFrame);
  EXPECT_EQ(a->state(), "Idle");

  // The rule from * applies in whatever state the animator is, here Idle, and needs no "is" value
  // for a trigger.
  a->set_trigger("spin");
  EXPECT_TRUE(a->get_trigger("spin"));
  engine.frame(kFrame);
  EXPECT_EQ(a->state(), "Spin");
  EXPECT_FALSE(a->get_trigger("spin")) << "a trigger is used up by its transition";
}

TEST_F(AnimTest, AnimationPlaysInGameTimeAndCallsItsEvents) {
  GameObject* o = engine.create_object("Door");
  auto* j = o->add_component<Journal>();
  // Kept inactive during setup: on an active object the clip would start as soon as it was added,
  // before its events exist, and the one at time 0 would be missed.
  o->set_active(false);
  auto* anim = o->add_component<Animation>();
  anim->length = 1;
  for (auto [t, label] : {std::pair{0.0f, "start"}, {0.5f, "half"}, {1.0f, "end"}})
    anim->events.push_back({t, Binding{Ref<GameObject>(o), "Journal", "Note", std::string(label)}});
  o->set_active(true);  // plays automatically
  EXPECT_TRUE(anim->is_playing());
  // The event at time 0 is called during activation, before any frame runs.
  EXPECT_EQ(j->calls, std::vector<std::string>{"start"});

  // 0.4 s stays short of the event at 0.5. The 2 s at time scale 0 add nothing, and the last 0.7 s
  // bring the clip to 1.1 s, past both the event at 1.0 and the end.
  engine.run_for(0.4);
  EXPECT_EQ(j->calls.size(), 1u);
  engine.set_time_scale(0);
  engine.run_for(2);
  EXPECT_TRUE(anim->is_playing()) << "time scale 0 holds the clip";
  engine.set_time_scale(1);
  engine.run_for(0.7);
  EXPECT_EQ(j->calls, (std::vector<std::string>{"start", "half", "end"}));
  EXPECT_FALSE(anim->is_playing());

  anim->play();
  anim->set_enabled(false);
  EXPECT_FALSE(anim->is_playing()) << "disabling stops it";
  anim->play();
  EXPECT_FALSE(anim->is_playing()) << "a disabled animation does not play";
}

TEST_F(AnimTest, ALoopingAnimationCallsItsEventsEachPass) {
  GameObject* o = engine.create_object("Hint");
  auto* j = o->add_component<Journal>();
  auto* anim = o->add_component<Animation>();
  // This object is active from the start, so automatic play is switched off until the event is in
  // place.
  anim->play_automatically = false;
  anim->loop = true;
  anim->length = 0.5f;
  anim->events.push_back(
      {0.25f, Binding{Ref<GameObject>(o), "Journal", "Note", std::string("blink")}});
  anim->play();
  engine.run_for(1.6);  // passes at 0.25, 0.75, 1.25
  EXPECT_EQ(j->calls.size(), 3u);
  EXPECT_TRUE(anim->is_playing());
}

TEST_F(AnimTest, ParticlesPlayForTheirDurationUnlessLooping) {
  GameObject* tpl = engine.create_object("TreeHit");
  tpl->set_active(false);
  auto* fx = tpl->add_component<ParticleSystem>();
  fx->duration = 2;
  EXPECT_FALSE(fx->is_playing());
  fx->play();
  EXPECT_FALSE(fx->is_playing()) << "an inactive effect does not play";

  // The copy takes over the template's duration of 2 s, which the checks at 1.5 s and 2.1 s rely
  // on.
  GameObject* copy = engine.instantiate(*tpl);
  copy->set_active(true);  // play_on_awake
  auto* p = copy->get_component<ParticleSystem>();
  EXPECT_TRUE(p->is_playing());
  engine.run_for(1.5);
  EXPECT_TRUE(p->is_playing());
  engine.run_for(0.6);
  EXPECT_FALSE(p->is_playing());

  p->loop = true;
  p->play();
  // More than two durations, so an effect that ignored loop would have ended by now.
  engine.run_for(5);
  EXPECT_TRUE(p->is_playing());
  p->stop();
  EXPECT_FALSE(p->is_playing());
  // Stopping also rewinds the effect to its start.
  EXPECT_DOUBLE_EQ(p->play_time(), 0);
}

}  // namespace
}  // namespace td::test

namespace td::test {
namespace {

// A keyed clip moves its object through every key at its time, smoothly between them, and
// stays at the last key; keys out of order are a scene error.
TEST_F(AnimTest, KeysMoveTheObjectThroughTheirPoses) {
  engine.scenes().add_text("Keys", R"({"objects": [{"name": "Cam", "components": [
    {"type": "Animation", "fields": {"length": 4, "keys": [
      {"time": 0, "position": [0, 5, 0], "rotation": [0, 0, 0]},
      {"time": 2, "position": [10, 5, 0], "rotation": [0, 90, 0]},
      {"time": 4, "position": [10, 5, 10], "rotation": [0, 180, 0]}]}}]}]})");
  engine.load_scene_now("Keys");
  GameObject* cam = engine.find("Cam");
  struct Check {
    double at;        // s after the clip starts
    float x, z, tol;  // where the object is (m)
  };
  // The tolerance is widest at 1 s, half way between x = 0 and x = 10, where smoothing may shift
  // the object a little from 5. The check at 6 s comes after the 4 s clip has ended and expects
  // the last key's pose.
  const Check checks[] = {
      {0, 0, 0, 0.01f}, {1, 5, 0, 1.0f}, {2, 10, 0, 0.2f}, {4, 10, 10, 0.01f}, {6, 10, 10, 0.01f}};
  double now = 0;
  for (const Check& c : checks) {
    // The margin absorbs rounding in the summed frame times; without it a total just under 2 would
    // run one frame too many.
    while (now + 1e-9 < c.at) {
      engine.frame(kFrame);
      now += kFrame;
    }
    EXPECT_NEAR(cam->local_position().x, c.x, c.tol) << c.at;
    EXPECT_NEAR(cam->local_position().z, c.z, c.tol) << c.at;
    EXPECT_NEAR(cam->local_position().y, 5, 0.3f) << c.at;
  }
  const Quat end = Quat::euler_degrees({0, 180, 0}), q = cam->local_rotation();
  // q and -q describe the same rotation, so the absolute value of their dot product is compared
  // with 1.
  EXPECT_NEAR(std::fabs(q.x * end.x + q.y * end.y + q.z * end.z + q.w * end.w), 1, 1e-4);

  engine.scenes().add_text("BadKeys", R"({"objects": [{"name": "Cam", "components": [
    {"type": "Animation", "fields": {"keys": [{"time": 2}, {"time": 1}]}}]}]})");
  EXPECT_THROW(engine.load_scene_now("BadKeys"), SceneError);
}

}  // namespace
}  // namespace td::test
