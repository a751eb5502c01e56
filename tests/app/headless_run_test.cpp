// The built game run headless: exit codes, the virtual clock and the trace as a reader sees it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_test_support.h"

namespace app {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Starts the game as a separate process and judges it by what it leaves behind: exit code, output
// text, trace and data folder. The constructor lays out a two-scene asset set in a temporary
// folder, run() turns a script text into arguments, and trace() and of() read the events back. A
// test that needs another scene overwrites the file before calling run(). Tests of bad paths or a
// missing display call test::run_towndrive directly, because run() fixes those arguments. The
// parameterized suite near the end needs no assets and checks only how bad arguments are refused.
class Headless : public ::testing::Test {
 protected:
  Headless() {
    // The order in this list gives the build index: Start is 0 and Road is 1, which the tests
    // compare with the index of the scene events.
    dir.write("assets/scenes/build.json", R"({"scenes": ["Start", "Road"]})");
    // Manager is marked keep and Car is not, so a run started with --scene Road still has Manager
    // but not Car. The Player tag is what lets a script write `pose player`.
    dir.write("assets/scenes/Start.json", R"({"objects": [
      {"name": "Manager", "keep": true},
      {"name": "Car", "tag": "Player", "position": [1, 2, 3],
       "components": [{"type": "CarController"}]}]})");
    dir.write("assets/scenes/Road.json", R"({"objects": [{"name": "Sign"}]})");
  }
  // Runs headless on the test's assets and data folder, with `script` when given.
  test::RunResult run(const std::string& script, std::vector<std::string> extra = {}) {
    // Trace, data and assets all point into the temporary folder, so progress and log files of a
    // run stay out of the usual data folder.
    std::vector<std::string> args{"--headless",
                                  "--trace",
                                  trace_path().string(),
                                  "--data-dir",
                                  (dir / "data").string(),
                                  "--assets",
                                  (dir / "assets").string()};
    // An empty text leaves out --script altogether, so the length of the run then comes from
    // `extra` or from the game's default.
    if (!script.empty()) {
      args.push_back("--script");
      // The name play.txt is part of the contract: the tests of bad lines expect it in front of
      // the line number.
      args.push_back(dir.write("play.txt", script).string());
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return test::run_towndrive(args);
  }
  std::filesystem::path trace_path() const { return dir / "trace.jsonl"; }
  std::vector<json> trace() const { return test::read_trace(trace_path()); }
  // Matches keep the trace's order, so index 0 is the earliest event. They are copied, so
  // `of(trace(), "pose")` stays valid after the temporary trace is gone.
  static std::vector<json> of(const std::vector<json>& t, const std::string& ev) {
    std::vector<json> out;
    // Each event must have an "ev" key, since looking up an absent key with [] on a const json is
    // undefined.
    for (auto& e : t)
      if (e["ev"] == ev) out.push_back(e);
    return out;
  }

  // A second run() in one test uses the same script, trace and data paths, so read the first run's
  // results before starting it.
  test::TempDir dir;
};

TEST_F(Headless, ATinyScriptLeavesAReadableTrace) {
  // Both Nobody lines are meant to fail, which shows that failing commands are reported without
  // changing the exit code.
  auto r =
      run("at 0.5 pose player   # the car from the start scene\n"
          "at 1 call Nobody.Go\n"
          "at 1.5 dump Nobody\n",
          {"--until", "3"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto t = trace();
  // ASSERT stops the test here, because front() and back() on an empty vector are undefined.
  ASSERT_GE(t.size(), 3u);
  for (auto& e : t) {
    // rt and t are separate clocks: while the game is in the background rt goes on and t stands
    // still. f counts frames.
    for (const char* k : {"ev", "rt", "t", "f"}) EXPECT_TRUE(e.contains(k)) << k << " in " << e;
  }
  EXPECT_EQ(t.front()["ev"], "scene");
  EXPECT_EQ(t.front()["name"], "Start");
  EXPECT_EQ(t.front()["index"], 0);
  EXPECT_LE(t.front()["f"].get<int>(), 1);

  auto poses = of(t, "pose");
  ASSERT_EQ(poses.size(), 1u);
  EXPECT_EQ(poses[0]["path"], "Car");
  EXPECT_EQ(poses[0]["position"], (json{1.0, 2.0, 3.0}));
  EXPECT_EQ(poses[0]["rt"], 0.5);
  // Frames are 1/60 s long, so 0.5 s gives 0.5 * 60 = 30.
  EXPECT_EQ(poses[0]["f"], 30);

  // A call to a class nobody has is an error line, and the run goes on to its end.
  auto logs = of(t, "log");
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0]["level"], "error");
  EXPECT_THAT(logs[0]["msg"].get<std::string>(), HasSubstr("script line 2: call Nobody.Go"));
  EXPECT_EQ(logs[0]["rt"], 1.0);
  EXPECT_THAT(logs[1]["msg"].get<std::string>(), HasSubstr("script line 3: dump Nobody"));

  EXPECT_EQ(t.back()["ev"], "quit");
  EXPECT_EQ(t.back()["rt"], 3.0);
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "progress.db"));
  // The log file stamps each message with the clock to three decimals, so a command at 1 s reads
  // 1.000.
  EXPECT_THAT(test::read_file(dir / "data" / "towndrive.log"),
              HasSubstr("1.000 error: script line 2: call Nobody.Go"));
}

TEST_F(Headless, UiCommandsReachTheScenesWidgets) {
  dir.write("assets/scenes/Start.json", R"({"objects": [
    {"name": "Music", "components": [{"type": "Slider"}]},
    {"name": "Locked", "components": [{"type": "Button", "fields": {"interactable": false}}]}]})");
  // `dump` takes a component type while `slider` and `click` take an object's name, which is why
  // dumping Slider reports the path Music.
  auto r = run("at 0.1 slider Music 0.3\nat 0.2 dump Slider\nat 0.3 click Locked\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto t = trace();
  auto dumps = of(t, "dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["path"], "Music");
  // 0.3 has no exact binary form; the margin also allows for a value held in single precision.
  EXPECT_NEAR(dumps[0]["fields"]["value"].get<double>(), 0.3, 1e-6);
  auto logs = of(t, "log");
  // The single log entry belongs to the locked button, so the slider and dump commands raised no
  // error.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["level"], "error");
  EXPECT_THAT(logs[0]["msg"].get<std::string>(), HasSubstr("script line 3: click Locked"));
}

TEST_F(Headless, PhysicsRunsOnTheVirtualClock) {
  dir.write("assets/scenes/Start.json", R"({"objects": [
    {"name": "Ball", "position": [0, 100, 0],
     "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]}]})");
  auto r = run("at 1 pose Ball\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto poses = of(trace(), "pose");
  ASSERT_EQ(poses.size(), 1u) << r.err;
  // One second of free fall: about 9.8 m/s down and 4.9 m lower.
  EXPECT_NEAR(poses[0]["velocity"][1].get<double>(), -9.81, 0.3);
  // The exact drop is 0.5 * 9.81 = 4.905 m. The margin covers stepwise integration: sixty steps
  // that update speed before position would give about 4.99.
  EXPECT_NEAR(poses[0]["position"][1].get<double>(), 100 - 4.9, 0.3);
}

TEST_F(Headless, DriveMovesThePlayerCarForward) {
  // The ground's top face is at -0.5 + 0.5 = 0 and the underside of the car's box at 0.2 + 0.8 -
  // 0.5 = 0.5, so the box starts clear of the ground.
  dir.write("assets/scenes/Start.json", R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
    {"name": "Car", "tag": "Player", "position": [0, 0.2, 0],
     "components": [{"type": "Rigidbody", "fields": {"mass": 1200}},
                    {"type": "BoxCollider", "fields": {"size": [1.8, 1, 4], "center": [0, 0.8, 0]}},
                    {"type": "CarController"}]}]})");
  // Two commands share time 1 and run in script order: the first pose must see the parked car
  // before the throttle opens. The second comes three seconds later.
  auto r = run("at 1 pose player\nat 1 drive throttle=1\nat 4 pose player\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto poses = of(trace(), "pose");
  ASSERT_EQ(poses.size(), 2u) << r.err;
  EXPECT_NEAR(poses[0]["velocity"][2].get<double>(), 0, 0.1);  // parked
  EXPECT_GT(poses[1]["velocity"][2].get<double>(), 5);         // m/s along +z, its nose
  EXPECT_GT(poses[1]["position"][2].get<double>(), 5);
  EXPECT_NEAR(poses[1]["position"][0].get<double>(), 0, 0.5);  // straight ahead
}

TEST_F(Headless, UntilEndsOnTheVirtualClock) {
  auto r = run("", {"--until", "2"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto t = trace();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.back()["ev"], "quit");
  EXPECT_EQ(t.back()["rt"], 2.0);
  // Two seconds at 60 frames each make 120, and with no time in the background t equals rt.
  EXPECT_EQ(t.back()["f"], 120);
  EXPECT_EQ(t.back()["t"], 2.0);
}

TEST_F(Headless, TheBackgroundStopsFramesButNotTheScript) {
  // `foreground` falls due while no frames run, so the script has to follow rt. If it waited for
  // frames, the game would never come back.
  auto r = run("at 0.5 background\nat 1 foreground\nat 1.5 pose Car\n", {"--until", "2"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto t = trace();
  auto poses = of(t, "pose");
  ASSERT_EQ(poses.size(), 1u);
  EXPECT_EQ(poses[0]["rt"], 1.5);
  EXPECT_EQ(t.back()["rt"], 2.0);
  EXPECT_EQ(t.back()["f"], 120 - 30);  // half a second in the background runs no frames
  // The 90 frames that ran add up to 90 / 60 = 1.5 s of game time, while rt reached 2.0.
  EXPECT_LT(t.back()["t"].get<double>(), 1.6);
}

TEST_F(Headless, QuitEndsTheRunAtItsTime) {
  // The quit at 1 s comes before both the later pose and the --until limit, so neither may leave a
  // mark in the trace.
  auto r = run("at 1 quit\nat 2 pose Car\n", {"--until", "5"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto t = trace();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.back()["ev"], "quit");
  EXPECT_EQ(t.back()["rt"], 1.0);
  EXPECT_TRUE(of(t, "pose").empty());
  EXPECT_EQ(of(t, "quit").size(), 1u);
}

TEST_F(Headless, AScriptWithoutQuitOrUntilEndsAfterItsLastCommand) {
  auto r = run("at 0.25 pose Car\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto t = trace();
  ASSERT_EQ(of(t, "pose").size(), 1u);
  EXPECT_EQ(t.back()["ev"], "quit");
  // With no other end given, the time of the last command is the end of the run.
  EXPECT_EQ(t.back()["rt"], 0.25);
}

TEST_F(Headless, ABadScriptLineStopsBeforeAnythingRuns) {
  auto r = run("at 1 pose Car\n\nat 2 jump high\n", {"--until", "5"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_THAT(r.err, HasSubstr("play.txt:3: "));
  EXPECT_THAT(r.err, HasSubstr("unknown command 'jump'"));
  // The script is checked as a whole before the trace is opened, so even the good first line has
  // not run.
  EXPECT_FALSE(std::filesystem::exists(trace_path()));
}

TEST_F(Headless, TimesPastTheClocksEndStopBeforeAnythingRuns) {
  auto r = run("at 1 pose Car\nat 1e15 quit\n");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_THAT(r.err, HasSubstr("play.txt:2: 'at' needs a time from 0 to 71582788 seconds"));
  EXPECT_THAT(r.err, HasSubstr("got '1e15'"));
  EXPECT_FALSE(std::filesystem::exists(trace_path()));
  // --until has the same upper limit as a script's `at`, but its message names the flag instead of
  // a file and line.
  r = run("", {"--until", "1e15"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_THAT(r.err, HasSubstr("--until needs a time from 0 to 71582788 seconds"));
}

TEST_F(Headless, ControlBytesOfABadLineReachTheTerminalEscaped) {
  auto r = run("at 1 jump\x1b]0;owned\x07\x1b[2J\n");
  EXPECT_EQ(r.exit_code, 2);
  // The doubled backslashes stand for visible text: the raw escape byte must arrive as the four
  // characters \x1B.
  EXPECT_THAT(r.err, HasSubstr("play.txt:1: unknown command 'jump\\x1B]0;owned\\x07\\x1B[2J'"));
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.err.find('\x07'), std::string::npos);
  // A command that fails while the game runs: escaped in the echo and in the trace.
  r = run("at 0.5 click \"Pan\x1b[8mel\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("no object at 'Pan\\x1B[8mel'"));
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
  // Reading the trace has already undone JSON's own escaping, so the visible \x1B is part of the
  // stored message itself.
  auto logs = of(trace(), "log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_THAT(logs[0]["msg"].get<std::string>(), HasSubstr("'Pan\\x1B[8mel'"));
}

TEST_F(Headless, AFolderIsNeitherAScriptNorATrace) {
  std::filesystem::create_directories(dir / "folder");
  auto r = test::run_towndrive({"--headless", "--script", (dir / "folder").string()});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_THAT(r.err, HasSubstr((dir / "folder").string() + ": is a folder, not a script"));
  // The arguments are well formed and only opening the trace fails, hence code 1 and not the 2
  // given for a bad script path.
  r = test::run_towndrive({"--headless", "--until", "1", "--trace", (dir / "folder").string(),
                           "--data-dir", (dir / "data").string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_THAT(r.err, HasSubstr("cannot write the trace '" + (dir / "folder").string() + "'"));
}

TEST_F(Headless, ATraceThatCannotBeWrittenEndsTheRunWithAnError) {
  // /dev/full opens, then refuses every write as a full disk would.
  auto r = test::run_towndrive({"--headless", "--until", "5", "--trace", "/dev/full", "--data-dir",
                                (dir / "data").string(), "--assets", (dir / "assets").string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_THAT(r.err, HasSubstr("writing the trace '/dev/full' failed: No space left on device"));
  // The first message gives the cause in the system's words, this one the consequence. The log's
  // stamp 0.017 is one frame, 1/60 s, rounded to three decimals.
  EXPECT_THAT(r.err, HasSubstr("the run stopped: the trace cannot be written"));
  // It stops after the first frame, not after the five seconds asked for.
  EXPECT_THAT(test::read_file(dir / "data" / "towndrive.log"),
              HasSubstr("0.017 error: the run stopped"));
}

TEST_F(Headless, AMissingScriptIsAnError) {
  auto r = test::run_towndrive({"--headless", "--script", (dir / "none.txt").string()});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_THAT(r.err, HasSubstr("none.txt"));
}

TEST_F(Headless, SceneGoesStraightThereWithTheStartScenesSurvivors) {
  // All three poses are due at time 0. Manager and Sign answer, while Car was dropped with the
  // start scene and gives the one error.
  auto r = run("at 0 pose Manager\nat 0 pose Car\nat 0 pose Sign\n", {"--scene", "Road"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto t = trace();
  auto scenes = of(t, "scene");
  // Only Road is reported, although Start was read for its survivors.
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["name"], "Road");
  EXPECT_EQ(scenes[0]["index"], 1);
  auto poses = of(t, "pose");
  ASSERT_EQ(poses.size(), 2u);
  EXPECT_EQ(poses[0]["path"], "Manager");
  EXPECT_EQ(poses[1]["path"], "Sign");
  ASSERT_EQ(of(t, "log").size(), 1u);
  EXPECT_THAT(of(t, "log")[0]["msg"].get<std::string>(), HasSubstr("no object at 'Car'"));
}

TEST_F(Headless, AnUnknownSceneIsABadArgument) {
  auto r = run("", {"--scene", "Moon", "--until", "1"});
  // An unknown scene name counts as a bad argument, with usage; a scene file that exists but is
  // damaged ends with code 1.
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_THAT(r.err, HasSubstr("'Moon'"));
  EXPECT_THAT(r.err, HasSubstr("usage: towndrive"));
}

TEST_F(Headless, ABadStartSceneIsAFatalStartNamingTheFileAndPlace) {
  dir.write("assets/scenes/Start.json", R"({"objects": [{"name": "Car", "active": "yes"}]})");
  auto r = run("", {"--until", "1"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_THAT(r.err, HasSubstr("Start.json: at /objects/0/active: expected true or false"));
}

TEST_F(Headless, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
  // --headless is left out on purpose, and env removes both display variables so that the result
  // is the same on a desktop machine.
  auto r = test::run_towndrive({"--trace", trace_path().string(), "--data-dir",
                                (dir / "data").string(), "--assets", (dir / "assets").string()},
                               "env -u DISPLAY -u WAYLAND_DISPLAY");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("no display: running headless"));
  auto t = trace();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.back()["ev"], "quit");
  // Without script or --until, a run that fell back to headless lasts 30 seconds.
  EXPECT_EQ(t.back()["rt"], 30.0);
}

struct BadCommandLine {
  std::vector<std::string> args;
  const char* complaint;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct.
void PrintTo(const BadCommandLine& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.args);
}

class CommandLineOfTheGame : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(CommandLineOfTheGame, BadArgumentsExitWithCodeTwoAndUsage) {
  auto r = test::run_towndrive(GetParam().args);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_THAT(r.err, HasSubstr(GetParam().complaint));
  EXPECT_THAT(r.err, HasSubstr("usage: towndrive"));
}

INSTANTIATE_TEST_SUITE_P(Game, CommandLineOfTheGame,
                         ::testing::Values(BadCommandLine{{"--fly"}, "unknown argument '--fly'"},
                                           BadCommandLine{{"--headless", "--until"},
                                                          "--until needs a value"},
                                           BadCommandLine{{"--until", "x"}, "'x'"},
                                           BadCommandLine{{"--ads", "fill"}, "'fill'"}));

// Help that was asked for goes to standard output with code 0; usage after a mistake goes to
// standard error with code 2.
TEST(Game, HelpPrintsUsage) {
  auto r = test::run_towndrive({"--help"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_THAT(r.out, HasSubstr("usage: towndrive"));
}

}  // namespace
}  // namespace app
