#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/admob_ad_manager.h"
#include "game/flow/pp_scrtip.h"
#include "game/game_components.h"
#include "game/game_test_support.h"
#include "platform/core/engine.h"
#include "platform/store/store_service.h"
#include "platform/ui/player_input.h"
#include "platform/ui/ui_components.h"

namespace {

using game::AdmobAdManager;
using nlohmann::json;

constexpr double kHalfFrame = 0.5 / 60;

using game::test::Events;

// The game from launch: the build's scenes, starting in the start scene, with the game's log
// lines in the trace as the runner writes them.
class StartupTest : public ::testing::Test {
 protected:
  td::Engine engine;
  Events trace;
  std::optional<game::test::LogToTrace> log_to_trace;  // from SetUp on

  void SetUp() override {
    game::test::register_everything(engine.registry());
    td::install_store(engine, td::Store::in_memory());  // as start-up does
    engine.scenes().load_build_list(TD_ASSETS_DIR "/scenes/build.json");
    engine.set_trace(&trace);
    log_to_trace.emplace(engine);
    engine.load_scene_now("Start");
  }

  void set_switch(size_t k, bool on) {
    AdmobAdManager::instance(engine)->_BoleanValues.at(k).value = on;
  }
  // Runs until `real` seconds since launch.
  void run_until(double real) { engine.run_for(real - engine.time().real_time); }
  void call(const char* type, const char* handler) {
    td::Behaviour* b = engine.find_behaviour(type);
    ASSERT_NE(b, nullptr) << type;
    auto h = b->find_handler(handler);
    ASSERT_TRUE(h) << type << "." << handler;
    h.fn({});
  }
  void expect_scene_at(const std::string& name, double t) {
    auto at = trace.scene_time(name);
    ASSERT_TRUE(at) << name << " never loaded";
    EXPECT_NEAR(*at, t, kHalfFrame) << name;
  }
};

struct Switches {
  bool adaptive_top;  // 4
  bool small;         // 5
  bool interstitial;  // 7
};

class StartupChainTest : public StartupTest, public ::testing::WithParamInterface<Switches> {};

// Launch, accept at 12 s: Splash_1 at 5, PP at 9, Main at 12 + 2 + 3. The adverts asked for on
// the way follow switches 4, 5 and 7, each at its own time.
TEST_P(StartupChainTest, ReachesMainOnTimeWithTheSwitchedAdverts) {
  const Switches sw = GetParam();
  set_switch(4, sw.adaptive_top);
  set_switch(5, sw.small);
  set_switch(7, sw.interstitial);

  run_until(12);
  EXPECT_EQ(engine.active_scene_name(), "PP");
  call("PP_Scrtip", "Accepted");
  run_until(20);

  expect_scene_at("Start", 0);
  expect_scene_at("Splash_1", 5);
  expect_scene_at("PP", 9);
  expect_scene_at("Main", 17);
  EXPECT_EQ(engine.active_scene_name(), "Main");
  EXPECT_EQ(trace.of("scene").size(), 4u);

  std::vector<std::pair<std::string, double>> expected = {{"ShowOnlyAppOpen", 5}};
  if (sw.adaptive_top) expected.emplace_back("ShowAdmobAdpativeBannerTop", 9);
  if (sw.small) expected.emplace_back("ShowAdMobBannerTopLeft", 9);
  if (sw.small) expected.emplace_back("ShowAdMobBannerTopRight", 10);
  if (sw.interstitial) expected.emplace_back("ShowAdmobInterstitialAd", 14);
  expected.emplace_back("HideAdmobBottomLeftBanner", 17);  // the menu's start
  auto ads = trace.of("ad");
  ASSERT_EQ(ads.size(), expected.size());
  for (size_t i = 0; i < ads.size(); ++i) {
    EXPECT_EQ(ads[i]["op"], expected[i].first) << i;
    EXPECT_EQ(ads[i]["result"], "requested") << i;
    EXPECT_NEAR(ads[i]["t"].get<double>(), expected[i].second, kHalfFrame) << ads[i]["op"];
  }

  // In PP the switch-5 line comes before anything else the scene logs or asks for.
  auto first = trace.first_report_in("PP");
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)["ev"], "log");
  EXPECT_EQ((*first)["level"], "info");
  EXPECT_EQ((*first)["msg"], std::string("small bannersss_____") + (sw.small ? "True" : "False"));
}

INSTANTIATE_TEST_SUITE_P(Switches4And5And7, StartupChainTest,
                         ::testing::Values(Switches{false, false, false},
                                           Switches{true, false, false},
                                           Switches{false, true, false},
                                           Switches{false, false, true},
                                           Switches{true, true, true}),
                         [](const auto& info) {
                           const Switches& s = info.param;
                           auto bit = [](bool on) { return on ? "On" : "Off"; };
                           return std::string("Adaptive") + bit(s.adaptive_top) + "Small" +
                                  bit(s.small) + "Interstitial" + bit(s.interstitial);
                         });

// A switch is read when its step runs, not when the scene opens.
TEST_F(StartupTest, SwitchReadWhenTheStepRuns) {
  set_switch(5, true);
  run_until(9.5);  // in PP: top-left asked for, top-right due at 10
  set_switch(5, false);
  run_until(11);
  std::vector<std::string> ops;
  for (const auto& e : trace.of("ad")) ops.push_back(e["op"]);
  EXPECT_EQ(ops, (std::vector<std::string>{"ShowOnlyAppOpen", "ShowAdmobAdpativeBannerTop",
                                           "ShowAdMobBannerTopLeft"}));
}

// Time scale 0 in the splash and again during acceptance: the waits stand still and carry on
// where they stood.
TEST_F(StartupTest, FrozenTimeHoldsTheChain) {
  run_until(7);
  engine.set_time_scale(0);
  run_until(17);
  EXPECT_EQ(engine.active_scene_name(), "Splash_1");
  EXPECT_FALSE(trace.scene_time("PP"));
  engine.set_time_scale(1);
  run_until(21);  // game time 11
  expect_scene_at("PP", 9);
  call("PP_Scrtip", "Accepted");
  run_until(22);
  engine.set_time_scale(0);
  run_until(27);
  EXPECT_EQ(trace.of("ad").back()["op"], "ShowAdMobBannerTopRight");
  EXPECT_EQ(engine.active_scene_name(), "PP");
  engine.set_time_scale(1);
  run_until(32);

  ASSERT_FALSE(trace.ads("ShowAdmobInterstitialAd").empty());
  auto interstitial = trace.ads("ShowAdmobInterstitialAd").back();
  EXPECT_NEAR(interstitial["t"].get<double>(), 13, kHalfFrame);
  EXPECT_NEAR(interstitial["rt"].get<double>(), 28, kHalfFrame);
  expect_scene_at("Main", 16);
  auto main = trace.of("scene").back();
  EXPECT_NEAR(main["rt"].get<double>(), 31, kHalfFrame);
}

// The accept button, pressed as a player would: the panels swap at once.
TEST_F(StartupTest, AcceptButtonSwapsPanelsAtOnce) {
  run_until(10);
  td::GameObject* pp = engine.find("PP_Panel");
  td::GameObject* loading = engine.find("Loading_Panel");
  ASSERT_TRUE(pp && loading);
  EXPECT_TRUE(pp->active_self());
  EXPECT_FALSE(loading->active_self());
  EXPECT_TRUE(td::press(*engine.find("PP_Panel/Accept")).done);
  EXPECT_FALSE(pp->active_self());
  EXPECT_TRUE(loading->active_self());
  run_until(16);
  EXPECT_EQ(engine.active_scene_name(), "Main");
}

// Every object's path and active flag, to compare a scene before and after.
std::vector<std::pair<std::string, bool>> active_flags(const td::Engine& e) {
  std::vector<std::pair<std::string, bool>> out;
  std::vector<const td::GameObject*> todo(e.roots().begin(), e.roots().end());
  while (!todo.empty()) {
    const td::GameObject* o = todo.back();
    todo.pop_back();
    out.emplace_back(o->path(), o->active_self());
    todo.insert(todo.end(), o->children().begin(), o->children().end());
  }
  return out;
}

// The link opens the policy page and does nothing else: the policy still has to be accepted.
TEST_F(StartupTest, LinkButtonOnlyOpensThePolicy) {
  run_until(11);  // PP since 9, its banners all asked for
  const auto before = active_flags(engine);
  const size_t seen = trace.events.size();
  ASSERT_TRUE(td::press(*engine.find("PP_Panel/Link")).done);
  run_until(40);

  ASSERT_EQ(trace.events.size(), seen + 1);
  EXPECT_EQ(trace.events.back()["ev"], "url");
  EXPECT_EQ(trace.events.back()["url"], "https://www.example.com/towndrive/privacy-policy");
  EXPECT_EQ(engine.active_scene_name(), "PP");
  EXPECT_EQ(active_flags(engine), before);
}

// Only web addresses leave the game; anything else is refused with a warning.
TEST_F(StartupTest, OpenLinkOpensOnlyWebAddresses) {
  td::set_log_echo(false);
  run_until(10);
  struct Case {
    std::string link;
    bool opened;
  };
  const std::vector<Case> cases = {
      {"https://www.example.com/towndrive/privacy-policy", true},
      {"http://example.com/policy?lang=en", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/policy", false},
      {"", false},
  };
  auto* pp = static_cast<game::PP_Scrtip*>(engine.find_behaviour("PP_Scrtip"));
  ASSERT_NE(pp, nullptr);
  for (const Case& c : cases) {
    trace.events.clear();
    pp->Open_Link(c.link);
    auto urls = trace.of("url");
    auto logs = trace.of("log");
    if (c.opened) {
      ASSERT_EQ(urls.size(), 1u) << c.link;
      EXPECT_EQ(urls[0]["url"], c.link);
    } else {
      EXPECT_TRUE(urls.empty()) << c.link;
      ASSERT_EQ(logs.size(), 1u) << c.link;
      EXPECT_EQ(logs[0]["level"], "warning") << c.link;
    }
  }
}

TEST_F(StartupTest, SplashPanelShowsWhenTheSplashOpens) {
  run_until(5.5);
  td::GameObject* panel = engine.find("Sp2_Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->active_in_hierarchy());
}

// The game as a user starts it: the runner from launch, a press on accept, the trace read back.
namespace fs = std::filesystem;

fs::path towndrive_exe() {
#ifdef TD_TOWNDRIVE_EXE
  return TD_TOWNDRIVE_EXE;
#else
  // Beside this test program in the build tree.
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "src/app/towndrive";
#endif
}

int run_program(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeadlessStartup, LaunchToMainWithAnAcceptPress) {
  const fs::path exe = towndrive_exe();
  ASSERT_TRUE(fs::exists(exe)) << exe << " is missing: build the towndrive target";
  const fs::path dir = fs::path(::testing::TempDir()) / ("startup_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "s.txt") << "at 12 click PP_Panel/Accept\nat 20 quit\n";

  ASSERT_EQ(
      // No ad network, so the flow keeps its own times: a shown advert would hold the game.
      run_program({exe.string(), "--headless", "--ads", "in_service=false", "--script",
                   (dir / "s.txt").string(), "--trace", (dir / "t.jsonl").string(), "--data-dir",
                   (dir / "data").string()}),
      0);
  Events trace;
  std::ifstream in(dir / "t.jsonl");
  for (std::string line; std::getline(in, line);) trace.write(json::parse(line));
  fs::remove_all(dir);

  auto at = [&](const std::string& name) { return trace.scene_time(name).value_or(-1); };
  EXPECT_NEAR(at("Start"), 0, kHalfFrame);
  EXPECT_NEAR(at("Splash_1"), 5, kHalfFrame);
  EXPECT_NEAR(at("PP"), 9, kHalfFrame);

  // The press shows as the policy panel going away; from there 2 s to the interstitial and 3 s
  // more to the menu.
  auto actives = trace.of("active");
  auto press = std::find_if(actives.begin(), actives.end(), [](const json& e) {
    return e["path"] == "PP_Panel" && e["value"] == false;
  });
  ASSERT_NE(press, actives.end());
  const double pressed = (*press)["t"];
  EXPECT_NEAR((*press)["rt"].get<double>(), 12, 1.0 / 60 + 1e-9);
  auto ads = trace.ads("ShowAdmobInterstitialAd");
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_NEAR(ads.back()["t"].get<double>(), pressed + 2, kHalfFrame);
  EXPECT_NEAR(at("Main"), pressed + 5, kHalfFrame);
  EXPECT_EQ(trace.of("scene").back()["name"], "Main");
  for (const json& e : trace.of("store"))
    EXPECT_GE(e["t"].get<double>(), at("Main"))
        << "acceptance is asked at every launch, never saved";
  auto first = trace.first_report_in("PP");
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)["msg"], "small bannersss_____True");
}

}  // namespace
