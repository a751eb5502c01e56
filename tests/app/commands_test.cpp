// Script commands carried out on a live engine: call, dump, pose, click, drive, background.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "app/commands.h"
#include "app_test_support.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"

namespace app {
namespace {

using test::Gauge;
using ::testing::HasSubstr;

// Gives each test its own engine with one object, "Rig", that carries a Gauge, and a runner that
// acts on that engine. Tests send commands through run and then look at the gauge, the captured
// log or the collected trace events.
class Commands : public ::testing::Test {
 protected:
  Commands() {
    engine.set_trace(&trace);
    rig = engine.create_object("Rig");
    gauge = rig->add_component<Gauge>();
  }
  // Runs one command as script line 7.
  bool run(Action a) { return runner.run({1.0, 7, std::move(a)}); }
  // Joins the error lines and leaves out warnings, so a test that expects a warning, or complete
  // silence, has to look at logs.all() instead.
  std::string errors() const {
    std::string s;
    for (auto& l : logs.lines)
      if (l.level == td::LogLevel::error) s += l.text + "\n";
    return s;
  }

  // The order of these members matters: logs and trace are built before the engine and destroyed
  // after it, so the trace pointer given to set_trace stays valid for the engine's whole life. The
  // runner comes after the engine it is built from.
  test::LogCapture logs;
  test::TraceCapture trace;
  td::Engine engine;
  CommandRunner runner{engine};
  td::GameObject* rig;
  Gauge* gauge;
};

// One row of the call table. The error is matched as a substring of the log, and effect is asked
// about the gauge after the call whether or not an error was expected.
struct CallCase {
  const char* name;
  Call call;
  const char* error;  // empty: none expected
  std::function<bool(const Gauge&)> effect;
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const CallCase& c, std::ostream* os) {
  *os << c.name;
}

class Calls : public Commands, public ::testing::WithParamInterface<CallCase> {};

// A call that cannot be carried out is logged under its script line, yet run still returns true,
// so one bad call does not end the script.
TEST_P(Calls, ReachTheHandlerWithItsArgumentOrLogWhyNot) {
  const CallCase& c = GetParam();
  EXPECT_TRUE(run(c.call));
  if (*c.error) {
    EXPECT_THAT(errors(), HasSubstr("script line 7: call"));
    EXPECT_THAT(errors(), HasSubstr(c.error));
  } else {
    EXPECT_EQ(errors(), "");
  }
  // Checked for failing rows too: they pass untouched as their effect, which shows that a refused
  // call did not change the gauge on the way.
  EXPECT_TRUE(c.effect(*gauge)) << "count " << gauge->count << ", level " << gauge->level
                                << ", label " << gauge->label << ", lit " << gauge->lit;
}

// Compares the four fields that Gauge's handlers can change with their initial values, so it holds
// only for a gauge that nothing has altered yet.
bool untouched(const Gauge& g) {
  return g.count == 0 && g.level == 0.5f && g.label == "idle" && !g.lit;
}

// The handler's parameter type decides how the argument text is read: "12" reaches Rename as text,
// while "x" is refused by Add. An empty {} means that the script gave no argument, which suits
// Bump but is an error for Add. The last lambda turns each row's name into the test's name, so
// names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Script, Calls,
    ::testing::Values(
        CallCase{"no_argument", {"Gauge", "Bump", {}}, "", [](auto& g) { return g.count == 1; }},
        CallCase{"integer", {"Gauge", "Add", "5"}, "", [](auto& g) { return g.count == 5; }},
        CallCase{
            "negative_integer", {"Gauge", "Add", "-2"}, "", [](auto& g) { return g.count == -2; }},
        CallCase{
            "number", {"Gauge", "Scale", "0.25"}, "", [](auto& g) { return g.level == 0.25f; }},
        CallCase{"text",
                 {"Gauge", "Rename", "Ada Lovelace"},
                 "",
                 [](auto& g) { return g.label == "Ada Lovelace"; }},
        CallCase{"digits_as_text",
                 {"Gauge", "Rename", "12"},
                 "",
                 [](auto& g) { return g.label == "12"; }},
        CallCase{"boolean", {"Gauge", "Light", "true"}, "", [](auto& g) { return g.lit; }},
        CallCase{"not_an_integer", {"Gauge", "Add", "x"}, "expected an integer", untouched},
        CallCase{"not_a_boolean", {"Gauge", "Light", "yes"}, "expected true or false", untouched},
        CallCase{"argument_to_no_argument", {"Gauge", "Bump", "3"}, "takes no argument", untouched},
        CallCase{"missing_argument", {"Gauge", "Add", {}}, "needs an integer", untouched},
        CallCase{
            "unknown_handler", {"Gauge", "Nope", {}}, "Gauge has no handler 'Nope'", untouched},
        CallCase{
            "unknown_class", {"Nobody", "Bump", {}}, "no behaviour of class 'Nobody'", untouched},
        CallCase{"handler_throws", {"Gauge", "Fail", {}}, "boom", untouched}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, CallFindsTheBehaviourOnInactiveObjectsToo) {
  rig->set_active(false);
  run(Call{"Gauge", "Bump", {}});
  EXPECT_EQ(gauge->count, 1);
}

TEST_F(Commands, DumpWritesEveryDeclaredField) {
  td::GameObject* arm = engine.create_object("Arm", rig);
  // Arm is made inactive and the peer below is disabled so that the dump has to report real state;
  // with both left on, a writer that put a constant true would pass.
  arm->set_active(false);
  td::GameObject* other = engine.create_object("Other");
  Gauge* peer = other->add_component<Gauge>();
  // Reaches the dump through Gauge::describe_state, which adds the label as "text" to the
  // reference's entry.
  peer->label = "peer text";
  peer->set_enabled(false);
  gauge->count = 3;
  gauge->target = arm;
  gauge->peer = peer;
  gauge->steps = {1, 2};
  // The empty second entry must come out as null in its place, not be dropped from the list.
  gauge->marks = {arm, nullptr};
  gauge->limits.high = 7;

  run(Dump{"Gauge"});
  auto dumps = trace.of("dump");
  ASSERT_EQ(dumps.size(), 1u) << logs.all();
  // The whole object is compared, so a field added to Gauge::fields needs an entry here as well. A
  // reference is written as a path and its state, not as a nested dump of the target: "active" for
  // an object, "enabled" for a behaviour.
  nlohmann::json expected = {
      {"count", 3},
      {"level", 0.5},
      {"label", "idle"},
      {"lit", false},
      {"offset", {1.0, 2.0, 3.0}},
      {"target", {{"path", "Rig/Arm"}, {"active", false}}},
      {"peer", {{"path", "Other"}, {"enabled", false}, {"text", "peer text"}}},
      {"steps", {1, 2}},
      {"marks", {{{"path", "Rig/Arm"}, {"active", false}}, nullptr}},
      {"limits", {{"low", 0}, {"high", 7}}},
  };
  EXPECT_EQ(dumps[0]["class"], "Gauge");
  EXPECT_EQ(dumps[0]["path"], "Rig");
  EXPECT_EQ(dumps[0]["fields"], expected) << dumps[0]["fields"].dump(2);
  for (const char* stamp : {"rt", "t", "f"}) EXPECT_TRUE(dumps[0].contains(stamp)) << stamp;
}

TEST_F(Commands, DumpOfAGoneReferenceWritesNull) {
  td::GameObject* arm = engine.create_object("Arm");
  gauge->target = arm;
  engine.destroy(arm);
  // A frame passes between destroy and the dump, so the reference is read after the engine has had
  // its turn to finish the removal.
  engine.frame(1.0 / 60);
  run(Dump{"Gauge"});
  ASSERT_EQ(trace.of("dump").size(), 1u);
  EXPECT_TRUE(trace.of("dump")[0]["fields"]["target"].is_null());
}

// An unknown class leaves no event in the trace, and run still returns true, so the script goes
// on.
TEST_F(Commands, DumpOfAnUnknownClassIsAnError) {
  EXPECT_TRUE(run(Dump{"Nobody"}));
  EXPECT_TRUE(trace.of("dump").empty());
  EXPECT_THAT(errors(), HasSubstr("script line 7: dump Nobody: no behaviour of class 'Nobody'"));
}

TEST_F(Commands, PoseOfAPathAndOfThePlayer) {
  td::GameObject* car = engine.create_object("Car", rig);
  car->set_tag("Player");
  car->add_component<td::CarController>();
  // Tagged, but no car: drive would not reach it, so neither does pose player.
  engine.create_object("Walker")->set_tag("Player");
  // The pose is expected in world space: the rig's x of 1 plus the car's local 0.5 gives 1.5, and
  // y and z come from the car alone.
  rig->set_position({1, 0, 0});
  car->set_local_position({0.5f, 2, -3});
  // A quarter turn about y has a half angle of 45 degrees, so the y and w parts, elements 1 and 3
  // of the written rotation, are both about 0.7071.
  car->set_rotation(td::Quat::axis_angle({0, 1, 0}, 3.14159265f / 2));

  // The two forms must lead to the same object, which is why one loop checks both events.
  run(Pose{"player"});
  run(Pose{"Rig/Car"});
  auto poses = trace.of("pose");
  ASSERT_EQ(poses.size(), 2u) << logs.all();
  for (auto& p : poses) {
    EXPECT_EQ(p["path"], "Rig/Car");
    EXPECT_EQ(p["position"], (nlohmann::json{1.5, 2.0, -3.0}));
    ASSERT_EQ(p["rotation"].size(), 4u);
    EXPECT_NEAR(p["rotation"][1].get<double>(), 0.70710678, 1e-6);
    EXPECT_NEAR(p["rotation"][3].get<double>(), 0.70710678, 1e-6);
    EXPECT_EQ(p["velocity"], (nlohmann::json{0.0, 0.0, 0.0}));
  }
}

TEST_F(Commands, PoseVelocityIsTheRigidBodysVelocity) {
  td::GameObject* ball = engine.create_object("Ball");
  auto* body = ball->add_component<td::Rigidbody>();
  body->settings.use_gravity = false;
  engine.frame(1.0 / 60);
  // Set after the frame and with no other frame before the pose, so no physics step can alter the
  // 5 that is expected exactly.
  body->set_velocity({0, 0, 5});
  run(Pose{"Ball"});
  auto poses = trace.of("pose");
  ASSERT_EQ(poses.size(), 1u) << logs.all();
  EXPECT_EQ(poses[0]["velocity"], (nlohmann::json{0.0, 0.0, 5.0}));
}

TEST_F(Commands, PoseWithoutATargetIsAnError) {
  td::GameObject* car = engine.create_object("Car");
  car->set_tag("Player");
  car->add_component<td::CarController>();
  car->set_active(false);  // an inactive player car is not the player
  run(Pose{"player"});
  run(Pose{"No/Such"});
  EXPECT_TRUE(trace.of("pose").empty());
  EXPECT_THAT(errors(), HasSubstr("pose player: no player car"));
  EXPECT_THAT(errors(), HasSubstr("pose: no object at 'No/Such'"));
}

// A path that leads nowhere and an object that exists but is inactive are told apart in the log.
TEST_F(Commands, ClickNeedsALiveActiveObject) {
  engine.create_object("Hidden")->set_active(false);
  run(Click{"Panel/Accept"});
  run(Click{"Hidden"});
  EXPECT_THAT(errors(), HasSubstr("script line 7: click: no object at 'Panel/Accept'"));
  EXPECT_THAT(errors(), HasSubstr("script line 7: click: 'Hidden' is not active"));
}

// Adds a button, a slider and an input field, each wired to a handler of the rig's Gauge, so that
// a widget's event shows as a changed gauge field. The bindings to Scale and Rename leave their
// argument empty, and the widget's new value arrives there.
class Widgets : public Commands {
 protected:
  Widgets() {
    button = engine.create_object("Ok")->add_component<td::Button>();
    button->on_click.push_back({rig, "Gauge", "Bump", {}});
    slider = engine.create_object("Music")->add_component<td::Slider>();
    slider->on_value_changed.push_back({rig, "Gauge", "Scale", {}});
    field = engine.create_object("Name")->add_component<td::InputField>();
    field->on_value_changed.push_back({rig, "Gauge", "Rename", {}});
    engine.frame(1.0 / 60);
  }
  td::Button* button;
  td::Slider* slider;
  td::InputField* field;
};

TEST_F(Widgets, ClickSlideAndTypeOperateThemAsAPlayerWould) {
  run(Click{"Ok"});
  run(Slide{"Music", 0.3f});
  run(Type{"Name", "Ada"});
  // Looks at the whole log rather than errors(), so even a warning fails the test.
  EXPECT_EQ(logs.all(), "");
  EXPECT_EQ(gauge->count, 1);
  EXPECT_EQ(slider->value(), 0.3f);
  EXPECT_EQ(gauge->level, 0.3f);
  EXPECT_EQ(field->text(), "Ada");
  EXPECT_EQ(gauge->label, "Ada");
}

// Three different reasons to refuse: a button that is not interactable, a slider that is disabled,
// and a type command aimed at an object without an input field.
TEST_F(Widgets, AWidgetThePlayerCannotUseIsAnError) {
  button->set_interactable(false);
  slider->set_enabled(false);
  run(Click{"Ok"});
  run(Slide{"Music", 0.3f});
  run(Type{"Ok", "Ada"});
  EXPECT_EQ(gauge->count, 0);
  EXPECT_EQ(slider->value(), 0.0f);
  std::string e = errors();
  EXPECT_THAT(e, HasSubstr("script line 7: click Ok: "));
  EXPECT_THAT(e, HasSubstr("script line 7: slider Music: "));
  EXPECT_THAT(e, HasSubstr("script line 7: type Ok: 'Ok' has no InputField"));
  // Exactly one line for each refused command, of whatever level.
  EXPECT_EQ(logs.lines.size(), 3u) << logs.all();
}

// An empty field keeps the held value, while 0 is a value like any other. Throttle goes from 1 to
// 0 in the third command, and steer stays at -0.2 from the first. No player car exists here, so
// the inputs are held without one.
TEST_F(Commands, DriveHoldsEachInputUntilChanged) {
  run(Drive{1.0f, -0.2f, {}, {}});
  run(Drive{{}, {}, 1.0f, {}});
  run(Drive{0.0f, {}, {}, 1.0f});
  const DriveInput& d = runner.held_drive();
  EXPECT_EQ(d.throttle, 0.0f);
  EXPECT_EQ(d.steer, -0.2f);
  EXPECT_EQ(d.brake, 1.0f);
  EXPECT_EQ(d.handbrake, 1.0f);
}

class Driving : public Commands {
 protected:
  // Tags the car Player and runs one frame before returning it. With with_driver the car also gets
  // an AICarController that starts disabled, so it does not drive until a test switches it on.
  td::CarController* add_car(const char* name, bool with_driver = false) {
    td::GameObject* o = engine.create_object(name);
    o->set_tag("Player");
    o->add_component<td::Rigidbody>();
    auto* car = o->add_component<td::CarController>();
    if (with_driver) o->add_component<td::AICarController>()->set_enabled(false);
    engine.frame(1.0 / 60);
    return car;
  }
  // Takes brake before steer, unlike Drive, which lists throttle, steer, brake, handbrake:
  // inputs(1, 0.5f, -0.2f, 0) matches Drive{1.0f, -0.2f, 0.5f, {}}.
  static td::DriveInputs inputs(float throttle, float brake, float steer, float handbrake) {
    return {.throttle = throttle, .brake = brake, .steer = steer, .handbrake = handbrake};
  }
};

TEST_F(Driving, DriveGivesThePlayerCarTheHeldInputs) {
  td::CarController* car = add_car("Car");
  run(Drive{1.0f, -0.2f, {}, {}});
  run(Drive{{}, {}, 0.5f, {}});
  EXPECT_EQ(car->inputs(), inputs(1, 0.5f, -0.2f, 0));
  EXPECT_EQ(logs.all(), "");
}

// A drive without a car only warns, and its inputs wait in the runner. follow_player_car gives
// them to a player car it has not served yet and leaves a car it has already served alone.
TEST_F(Driving, ANewPlayerCarTakesTheHeldInputsOnce) {
  run(Drive{1.0f, {}, {}, {}});
  EXPECT_THAT(logs.all(), HasSubstr("warning: script line 7: drive: no player car yet"));
  td::CarController* car = add_car("Car");
  runner.follow_player_car();
  EXPECT_EQ(car->inputs(), inputs(1, 0, 0, 0));
  // The game may take the controls (braking on a fail); the same car keeps what it was given.
  car->set_inputs(inputs(0, 1, 0, 0));
  runner.follow_player_car();
  EXPECT_EQ(car->inputs(), inputs(0, 1, 0, 0));
  // The new car gets the throttle held from the script, not the braking that the game put on the
  // first car.
  td::CarController* next = add_car("NextCar");
  runner.follow_player_car();
  EXPECT_EQ(next->inputs(), inputs(1, 0, 0, 0));
}

TEST_F(Driving, PosePlayerShowsTheCarThatDriveSteers) {
  td::CarController* first = add_car("First");
  td::CarController* second = add_car("Second");
  run(Drive{1.0f, {}, {}, {}});
  run(Pose{"player"});
  // The computer-driven car was enabled last, but it is not tagged Player.
  add_car("Traffic", true)->game_object().set_tag("Untagged");
  run(Drive{{}, {}, 1.0f, {}});
  run(Pose{"player"});
  first->game_object().set_active(false);
  first->game_object().set_active(true);  // enabled again: now the most recent
  run(Drive{0.0f, {}, {}, {}});
  run(Pose{"player"});
  auto poses = trace.of("pose");
  ASSERT_EQ(poses.size(), 3u) << logs.all();
  EXPECT_EQ(poses[0]["path"], "Second");
  EXPECT_EQ(poses[1]["path"], "Second");
  EXPECT_EQ(poses[2]["path"], "First");
  // Second received the first two drives, throttle 1 and then brake 1, and keeps them once First
  // takes over. First received only the third drive, but with the whole held state: throttle 0 and
  // the brake still at 1.
  EXPECT_EQ(second->inputs(), inputs(1, 1, 0, 0));
  EXPECT_EQ(first->inputs(), inputs(0, 1, 0, 0));
}

TEST_F(Driving, IndicatorSetsThePlayerCars) {
  td::CarController* car = add_car("Car");
  run(SetIndicator{Indicator::left});
  EXPECT_EQ(car->settings.indicator, td::Indicator::left);
  run(SetIndicator{Indicator::all});
  EXPECT_EQ(car->settings.indicator, td::Indicator::all);
  // Comes after all, so it shows that an indicator already on is cleared.
  run(SetIndicator{Indicator::off});
  EXPECT_EQ(car->settings.indicator, td::Indicator::off);
}

// The driver begins disabled, so the first command is what enables it. Once the autopilot is off
// again, the car must carry the 0.5 throttle held from the drive command.
TEST_F(Driving, AutopilotHandsTheCarToItsDriverAndBack) {
  td::CarController* car = add_car("Car", true);
  auto* driver = car->get_component<td::AICarController>();
  run(Drive{0.5f, {}, {}, {}});
  run(Autopilot{true});
  EXPECT_TRUE(driver->enabled());
  run(Autopilot{false});
  EXPECT_FALSE(driver->enabled());
  EXPECT_EQ(car->inputs(), inputs(0.5f, 0, 0, 0));
  EXPECT_EQ(errors(), "");
}

// The car has no AICarController here. That is a warning and not an error, so the check reads
// logs.all().
TEST_F(Driving, AutopilotWithoutADemoRouteHasNoEffectYet) {
  add_car("Car");
  run(Autopilot{true});
  EXPECT_THAT(logs.all(), HasSubstr("warning: script line 7: autopilot has no effect yet: 'Car' "
                                    "has no demo route"));
}

// Unlike drive, which warns and holds its inputs for a later car, these two log an error when
// there is no player car.
TEST_F(Driving, WithoutAPlayerCarIndicatorAndAutopilotAreErrors) {
  run(SetIndicator{Indicator::left});
  run(Autopilot{true});
  EXPECT_THAT(errors(), HasSubstr("script line 7: indicator: no player car"));
  EXPECT_THAT(errors(), HasSubstr("script line 7: autopilot: no player car"));
}

TEST_F(Commands, BackgroundAndForegroundPauseTheGame) {
  engine.frame(1.0 / 60);  // let the gauge start
  run(SetBackground{true});
  EXPECT_TRUE(engine.in_background());
  EXPECT_TRUE(engine.suspended());
  run(SetBackground{false});
  EXPECT_FALSE(engine.in_background());
  EXPECT_FALSE(engine.suspended());
  // One entry for each change, in order; a repeated or missing notification would fail here.
  EXPECT_EQ(gauge->paused_log, (std::vector<bool>{true, false}));
}

// There is no player car, so the autopilot and indicator commands fail with an error, yet they
// return true: a failed command is not a reason to stop the run.
TEST_F(Commands, QuitEndsTheRunAndOthersDoNot) {
  EXPECT_FALSE(run(Quit{}));
  EXPECT_TRUE(run(Autopilot{true}));
  EXPECT_TRUE(run(SetIndicator{Indicator::left}));
}

}  // namespace
}  // namespace app
