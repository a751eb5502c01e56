// Traffic signals and lane rules, on level 1's crossing (the town's B2 junction, approached from
// A2) and the lane rule along the centre line of that approach: the light cycle, the plain and
// the left-turn checks with what they cost, the freeze a verdict leaves on a running cycle, and
// the lane rule.
#include "driving_fixture.h"
#include "platform/anim/animation.h"
#include "platform/ui/graphic.h"

namespace gameplay_test {
namespace {

constexpr const char* kCrossing = "Town/Signals/Signal_B2_A2-B2/";
constexpr const char* kLane = "Town/Signals/LaneRule_A2-B2";
constexpr int kRuleFollowed = 10;  // other_Dat entry

class SignalTest : public DrivingTest {
 protected:
  td::GameObject& activate() { return *engine.find(std::string(kCrossing) + "Activate"); }
  td::GameObject& check() { return *engine.find(std::string(kCrossing) + "RuleCheck"); }
  td::GameObject& lamp(const char* colour) {
    return *engine.find(std::string(kCrossing) + "SignalHead/" + colour);
  }
  game::TrafficSignalController& sc() { return signals(); }

  // The car's controller also lists the town's junctions that other levels drive through;
  // these tests judge level 1's crossing alone, entry 0, before the controller starts.
  void play(int level) {
    DrivingTest::play(level);
    game::TrafficSignalController& c = sc();
    for (auto* list : {&c.redLights, &c.yellowLights, &c.greenLights}) list->resize(1);
    for (auto* list : {&c.activateTriggers, &c.ruleCheckTriggers}) list->resize(1);
  }

  // Drives into `volume` (out of whatever the car was in); the time it got there.
  double enter(td::GameObject& volume) {
    move_car_to(volume);
    step();
    return now();
  }
  // Back at the level's start, clear of every volume.
  void leave() {
    vehicle().set_position(gp().Pos_Start.at(1)->position());
    step();
  }
  // Activates signal 0 and returns the time its cycle began.
  double start_cycle() {
    move_car_to(activate());
    auto began = when([&] { return sc().signalStartedArray.at(0); }, now() + 1);
    EXPECT_TRUE(began);
    leave();
    return began.value_or(0);
  }
  // Checks what the on-screen lamps and signal 0's lamps show: 'r', 'y' or 'g'.
  void expect_colour(char c) {
    EXPECT_EQ(lamp("Red").active_self(), c == 'r');
    EXPECT_EQ(lamp("Yellow").active_self(), c == 'y');
    EXPECT_EQ(lamp("Green").active_self(), c == 'g');
    EXPECT_EQ(sc().UI_RED->active_self(), c == 'r');
    EXPECT_EQ(sc().UI_Yellow->active_self(), c == 'y');
    EXPECT_EQ(sc().UI_Green->active_self(), c == 'g');
  }
  void expect_verdict(bool followed) {
    EXPECT_EQ(sc().followRulePNG->active_self(), followed);
    EXPECT_EQ(sc().violationPNG->active_self(), !followed);
    EXPECT_EQ(on(gp().other_Dat, kRuleFollowed), followed);
    EXPECT_EQ(gp().Emo_Hurdel->active_self(), !followed);
  }
  void expect_no_verdict() {
    EXPECT_FALSE(sc().followRulePNG->active_self());
    EXPECT_FALSE(sc().violationPNG->active_self());
    EXPECT_FALSE(on(gp().other_Dat, kRuleFollowed));
    EXPECT_FALSE(gp().Emo_Hurdel->active_self());
  }
  std::string label() { return sc().chancesText->text; }

  // A second signal far off the route, added before the controller starts.
  struct Extra {
    td::GameObject *red, *yellow, *green, *activate, *check;
  };
  Extra add_signal() {
    const td::Vec3 at = gp().Pos_Start.at(1)->position() + td::Vec3{-60, 0, 0};
    Extra s{};
    s.red = engine.create_object("Red2");
    s.yellow = engine.create_object("Yellow2");
    s.green = engine.create_object("Green2");
    s.activate = volume_at("Untagged", at + td::Vec3{0, 1, 0});
    s.check = volume_at("Untagged", at + td::Vec3{0, 1, 30});
    game::TrafficSignalController& c = sc();
    c.redLights.push_back(s.red);
    c.yellowLights.push_back(s.yellow);
    c.greenLights.push_back(s.green);
    c.activateTriggers.push_back(s.activate->get_component<td::BoxCollider>());
    c.ruleCheckTriggers.push_back(s.check->get_component<td::BoxCollider>());
    return s;
  }
};

TEST_F(SignalTest, EverySignalStartsGreenWithItsChancesShown) {
  play(1);
  run_to(0.1);
  expect_colour('g');
  EXPECT_EQ(sc().isGreenArray, std::vector<bool>{true});
  EXPECT_EQ(sc().signalStartedArray, std::vector<bool>{false});
  EXPECT_EQ(label(), " 3");
  expect_no_verdict();
  EXPECT_FALSE(sc().Ui_Signal_Main->active_self());
}

// The cycle after activation: yellow to 1 s (still green), red to 11 s, yellow to 12 s (still
// red), then green and ready again.
TEST_F(SignalTest, ActivationRunsOneLightCycle) {
  play(1);
  run_to(0.1);
  const double t0 = start_cycle();
  EXPECT_TRUE(sc().Ui_Signal_Main->active_self());
  EXPECT_FALSE(sc().Indicator_PNG->active_self());  // only signal 1 has the left-turn hint
  struct At {
    double t;
    char colour;
    bool counts_green;
  };
  for (const At& a : {At{0.5, 'y', true}, At{1.5, 'r', false}, At{10.9, 'r', false},
                      At{11.5, 'y', false}, At{12.1, 'g', true}}) {
    SCOPED_TRACE("at " + std::to_string(a.t));
    run_to(t0 + a.t);
    expect_colour(a.colour);
    EXPECT_EQ(sc().isGreenArray.at(0), a.counts_green);
  }
  EXPECT_FALSE(sc().signalStartedArray.at(0));
  EXPECT_FALSE(sc().Stop_PNG->active_self());
  EXPECT_TRUE(sc().Go_PNG->active_self());
}

// A plain rule check some seconds after activation: what it costs, on a fresh crossing.
struct Crossing {
  double after;  // s after activation; negative: never activated
  int cost;
};

const Crossing kCrossings[] = {
    {-1, 0},    // idle green
    {0.5, 0},   // the first yellow counts as green
    {5, 1},     // red
    {11.5, 1},  // the second yellow counts as red
    {12.5, 0},  // green again
};

TEST_F(SignalTest, CrossingCostsAChanceOnlyAgainstTheLight) {
  for (const Crossing& c : kCrossings) {
    SCOPED_TRACE("crossing at " + std::to_string(c.after));
    play(1);
    run_to(0.1);
    const double t0 = c.after >= 0 ? start_cycle() : 0;
    run_to(t0 + std::max(c.after, 0.2));
    const double crossed = enter(check());
    EXPECT_EQ(sc().totalChances, 3 - c.cost);
    EXPECT_EQ(label(), " " + std::to_string(3 - c.cost));
    expect_verdict(c.cost == 0);
    EXPECT_FALSE(sc().Ui_Signal_Main->active_self());
    EXPECT_EQ(endings(), 0u);
    run_to(crossed + 1.5 + kFrame);
    expect_no_verdict();
    EXPECT_FALSE(sc().Stop_PNG->active_self());
    EXPECT_FALSE(sc().Go_PNG->active_self());
  }
}

// The left-turn check wants the left indicator as well as green: each one missing costs.
struct LeftTurn {
  td::Indicator indicator;
  bool red;
  int cost;
};

const LeftTurn kLeftTurns[] = {
    {td::Indicator::left, false, 0}, {td::Indicator::left, true, 1},
    {td::Indicator::off, false, 1},  {td::Indicator::right, false, 1},
    {td::Indicator::all, false, 1},  {td::Indicator::off, true, 2},
};

TEST_F(SignalTest, LeftTurnsCostOneForEachRuleBroken) {
  for (const LeftTurn& c : kLeftTurns) {
    SCOPED_TRACE("indicator " + std::to_string(static_cast<int>(c.indicator)) +
                 (c.red ? ", red" : ", green"));
    play(1);
    run_to(0.1);
    check().set_tag("LeftTurnTrigger");
    car().settings.indicator = c.indicator;
    if (c.red) run_to(start_cycle() + 5);
    sc().Ui_Signal_Main->set_active(true);
    sc().Indicator_PNG->set_active(true);
    const double crossed = enter(check());
    EXPECT_EQ(sc().totalChances, 3 - c.cost);
    expect_verdict(c.cost == 0);
    EXPECT_FALSE(sc().Indicator_PNG->active_self());
    EXPECT_TRUE(sc().Ui_Signal_Main->active_self());  // this check leaves the panel alone
    EXPECT_TRUE(sc().Lane_Text->active_self());
    // The verdict goes after 1.5 s and takes the text's own 3 s timer with it.
    run_to(crossed + 1.5 + kFrame);
    expect_no_verdict();
    run_to(crossed + 3 + 0.1);
    EXPECT_TRUE(sc().Lane_Text->active_self());
  }
}

TEST_F(SignalTest, ATwoChanceLeftTurnOnTheLastChanceFailsTwice) {
  play(1);
  run_to(0.1);
  check().set_tag("LeftTurnTrigger");
  sc().totalChances = 1;
  run_to(start_cycle() + 5);
  enter(check());
  EXPECT_EQ(sc().totalChances, -1);
  EXPECT_EQ(label(), " -1");
  EXPECT_EQ(endings(), 2u);
  EXPECT_FALSE(on(gp().Levels_Game, 1));
}

// A verdict ends every sequence of the controller 1.5 s later, a running cycle included.
TEST_F(SignalTest, ARedCrossingFreezesTheSignalAtRed) {
  play(1);
  run_to(0.1);
  const double t0 = start_cycle();
  run_to(t0 + 5);
  move_car_to(check());
  const double crossed = when([&] { return sc().violationPNG->active_self(); }, t0 + 6).value();
  leave();
  auto running = [&] { return engine.sequencer().count_of(&sc()); };
  run_to(crossed + 1.5 - kFrame);
  EXPECT_GT(running(), 0u);  // the cycle and the verdict's timer
  run_to(crossed + 1.5 + kFrame);
  EXPECT_EQ(running(), 0u);
  for (double t : {t0 + 11.5, t0 + 12.5, t0 + 30}) {
    SCOPED_TRACE("at " + std::to_string(t - t0));
    run_to(t);
    expect_colour('r');
    EXPECT_FALSE(sc().isGreenArray.at(0));
    EXPECT_TRUE(sc().signalStartedArray.at(0));
  }
  // The activation volume no longer starts a cycle; the panel still comes up.
  sc().Ui_Signal_Main->set_active(false);
  enter(activate());
  leave();
  EXPECT_TRUE(sc().Ui_Signal_Main->active_self());
  run_to(now() + 2);
  expect_colour('r');
}

TEST_F(SignalTest, ACrossingLateInTheCycleLetsItFinish) {
  play(1);
  run_to(0.1);
  const double t0 = start_cycle();
  run_to(t0 + 10.8);
  enter(check());
  leave();
  EXPECT_EQ(sc().totalChances, 2);
  run_to(t0 + 12 + 0.05);
  expect_colour('g');
  EXPECT_FALSE(sc().signalStartedArray.at(0));
  run_to(t0 + 14);
  expect_colour('g');
}

// Activating one signal turns every other one green, running or not, and only signal 1 shows
// the left-turn hint.
TEST_F(SignalTest, ActivatingASignalForcesTheOthersGreen) {
  play(1);
  Extra second = add_signal();
  run_to(0.1);
  EXPECT_EQ(sc().isGreenArray, (std::vector<bool>{true, true}));
  const double t0 = start_cycle();
  run_to(t0 + 5);
  enter(check());  // freezes signal 0 at red
  leave();
  run_to(now() + 2);
  expect_colour('r');

  enter(*second.activate);
  EXPECT_TRUE(sc().Indicator_PNG->active_self());
  EXPECT_TRUE(lamp("Green").active_self());
  EXPECT_FALSE(lamp("Red").active_self());
  EXPECT_TRUE(sc().isGreenArray.at(0));
  EXPECT_TRUE(sc().signalStartedArray.at(0));  // its flag is left as it was
  EXPECT_TRUE(second.yellow->active_self());   // signal 1's own cycle has begun
  EXPECT_TRUE(sc().signalStartedArray.at(1));
}

// A lane stay costs one chance however long it lasts; leaving and coming back costs another.
TEST_F(SignalTest, EachLaneStayCostsOneChance) {
  play(1);
  run_to(0.1);
  td::GameObject& lane = *engine.find(kLane);
  enter(lane);
  run_to(now() + 1);
  EXPECT_EQ(sc().totalChances, 2);
  EXPECT_TRUE(sc().isLaneViolationActive);
  EXPECT_TRUE(sc().violationPNG->active_self());
  EXPECT_TRUE(sc().Lane_Text->active_self());
  EXPECT_TRUE(sc().Lane_Anim->enabled());
  EXPECT_TRUE(gp().Emo_Hurdel->active_self());
  EXPECT_FALSE(on(gp().other_Dat, kRuleFollowed));

  leave();
  EXPECT_FALSE(sc().isLaneViolationActive);
  EXPECT_FALSE(sc().Lane_Text->active_self());
  EXPECT_FALSE(sc().Lane_Anim->enabled());
  expect_no_verdict();

  enter(lane);
  EXPECT_EQ(sc().totalChances, 1);
  leave();
  enter(lane);
  EXPECT_EQ(sc().totalChances, 0);
  EXPECT_EQ(endings(), 1u);
}

// Two lane volumes over each other: leaving one clears the flag, and the next step inside the
// other charges again.
TEST_F(SignalTest, LeavingOneOfTwoOverlappingLanesChargesAgain) {
  play(1);
  run_to(0.1);
  td::GameObject& lane = *engine.find(kLane);
  td::GameObject* overlap = volume_at("LaneTrigger", lane.position(), 0, {2, 2, 6});
  enter(lane);
  run_to(now() + 0.5);
  EXPECT_EQ(sc().totalChances, 2);
  overlap->set_active(false);
  EXPECT_FALSE(sc().isLaneViolationActive);
  step();
  EXPECT_EQ(sc().totalChances, 1);
  EXPECT_TRUE(sc().isLaneViolationActive);
}

// The label is optional; the chances are not.
TEST_F(SignalTest, WithoutAChanceLabelTheLevelStillFails) {
  play(1);
  sc().chancesText = nullptr;
  sc().totalChances = 1;
  run_to(0.1);
  run_to(start_cycle() + 5);
  enter(check());
  EXPECT_EQ(sc().totalChances, 0);
  EXPECT_EQ(endings(), 1u);
  EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
}

}  // namespace
}  // namespace gameplay_test
