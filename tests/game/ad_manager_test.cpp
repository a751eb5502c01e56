/*
 * Checks how the advert manager keeps one instance per engine, which requests its boolean switches
 * let through, and what its value accessors return inside and outside their lists. The fixture
 * registers the components, installs an in-memory store and loads the build list before it loads
 * the Start scene, whose manager the tests then reach through AdmobAdManager::instance. Requests
 * go through handlers looked up by name, and the "ad" events gathered in the trace tell what
 * became of them. Scene loads in mid-test show that the manager and its state outlive a scene
 * change.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/ads/admob_ad_manager.h"
#include "game/game_components.h"
#include "game/game_test_support.h"
#include "platform/core/engine.h"
#include "platform/store/store_service.h"
#include "platform/ui/ui_components.h"

namespace {

using game::AdmobAdManager;
using nlohmann::json;

using game::test::Events;

// Keeps the game's log lines for the test, quietly.
struct LogCapture {
  std::vector<std::pair<td::LogLevel, std::string>> lines;
  LogCapture() {
    td::set_log_echo(false);
    td::set_log_sink([this](td::LogLevel l, std::string_view m) { lines.emplace_back(l, m); });
  }
  ~LogCapture() {
    // The sink holds a pointer to this object, so it has to be removed before lines is destroyed.
    td::set_log_sink(nullptr);
    td::set_log_echo(true);
  }
  size_t errors() const {
    size_t n = 0;
    for (const auto& [l, m] : lines) n += l == td::LogLevel::error;
    return n;
  }
};

void set_up(td::Engine& e) {
  game::test::register_everything(e.registry());
  td::install_store(e, td::Store::in_memory());  // as start-up does
  e.scenes().load_build_list(TD_ASSETS_DIR "/scenes/build.json");
}

// Looks at root objects only, not at their children, and keeps the order of roots(). The
// second-manager test relies on that order when it expects the first manager at index 0.
std::vector<AdmobAdManager*> live_managers(const td::Engine& e) {
  std::vector<AdmobAdManager*> out;
  for (td::GameObject* r : e.roots())
    if (auto* m = r->get_component<AdmobAdManager>()) out.push_back(m);
  return out;
}

class AdManagerTest : public ::testing::Test {
 protected:
  td::Engine engine;
  Events trace;

  void SetUp() override {
    set_up(engine);
    engine.set_trace(&trace);
    engine.load_scene_now("Start");
  }
  AdmobAdManager& ads() { return *AdmobAdManager::instance(engine); }
  void set_switch(size_t k, bool on) { ads()._BoleanValues.at(k).value = on; }
};

TEST_F(AdManagerTest, CreationSetsFrameRateInstanceAndSurvivesSceneChanges) {
  EXPECT_EQ(engine.target_frame_rate(), 60);
  AdmobAdManager* first = AdmobAdManager::instance(engine).get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->game_object().name(), "AdmobAdManager");
  EXPECT_FALSE(first->rewardedDone);

  for (const char* scene : {"Splash_1", "PP", "Main", "GM_PLay"}) {
    engine.load_scene_now(scene);
    EXPECT_EQ(AdmobAdManager::instance(engine).get(), first) << scene;
    EXPECT_EQ(live_managers(engine).size(), 1u) << scene;
  }
}

// A manager in a later scene (here a small one of its own) lives on too, but the first keeps
// the instance: every caller keeps reaching the same switches.
TEST_F(AdManagerTest, SecondManagerSurvivesWithoutReplacingInstance) {
  engine.scenes().add_text("SecondManager", R"({"objects": [
    {"name": "OtherAds", "components": [{"type": "AdmobAdManager", "fields": {
       "_BoleanValues": [{"Name": "ads_all_off", "value": true}]}}]}]})");
  AdmobAdManager* first = AdmobAdManager::instance(engine).get();
  // Moves the rate off 60 first: the 60 expected after the load can then only have been set by the
  // load that creates the second manager.
  engine.set_target_frame_rate(30);

  engine.load_scene_now("SecondManager");
  EXPECT_EQ(engine.target_frame_rate(), 60);
  engine.load_scene_now("Main");
  engine.load_scene_now("Start");  // the start scene again makes a third

  auto managers = live_managers(engine);
  ASSERT_EQ(managers.size(), 3u);
  EXPECT_EQ(managers[0], first);
  EXPECT_EQ(managers[1]->game_object().name(), "OtherAds");
  EXPECT_EQ(AdmobAdManager::instance(engine).get(), first);
  // 28 switches with entry 0 off are the Start scene's list; OtherAds holds a single entry that is
  // on, so a swapped instance would fail both lines.
  EXPECT_EQ(ads()._BoleanValues.size(), 28u);
  EXPECT_FALSE(ads()._BoleanValues[0].value);
}

TEST(AdManagerInstance, NeverOutlivesItsManager) {
  td::Engine e;
  set_up(e);
  e.load_scene_now("Start");
  ASSERT_TRUE(AdmobAdManager::instance(e));
  e.destroy(&AdmobAdManager::instance(e)->game_object());
  // One frame runs between destroy and the check, so nothing is asserted about the instance before
  // that frame.
  e.frame(1.0 / 60.0);
  EXPECT_EQ(AdmobAdManager::instance(e).get(), nullptr);

  // The next run's manager takes the free instance; a new engine starts with none.
  td::Engine next;
  EXPECT_FALSE(AdmobAdManager::instance(next));
  set_up(next);
  next.load_scene_now("Start");
  ASSERT_EQ(live_managers(next).size(), 1u);
  EXPECT_EQ(AdmobAdManager::instance(next).get(), live_managers(next)[0]);
}

TEST_F(AdManagerTest, StartSceneHoldsEnoughUniquelyNamedSwitches) {
  const auto& m = ads();
  EXPECT_GE(m._BoleanValues.size(), 28u);
  std::set<std::string> names;
  size_t count = 0;
  // Counts every name but stores it in a set, so a repeat raises count and not names.size(): two
  // equal names give 2 against 1.
  auto add = [&](const std::string& n) {
    EXPECT_FALSE(n.empty());
    names.insert(n);
    ++count;
  };
  for (const auto& e : m._FloatValues) add(e.Name);
  for (const auto& e : m._StringValues) add(e.Name);
  for (const auto& e : m._BoleanValues) add(e.Name);
  EXPECT_EQ(names.size(), count) << "remote keys must be unique across the three lists";
}

// Each request by its handler name, with what it records when switch 0 turns every advert
// off, when adverts are on, and when adverts are on but the app-open switches 1 and 2 are off.
TEST_F(AdManagerTest, RequestsFollowTheSwitches) {
  struct Case {
    const char* op;
    const char* all_off;
    const char* on;
    const char* app_open_off;
  };
  const char* blocked = "blocked (all adverts off)";
  const std::vector<Case> cases = {
      {"ShowAdmobInterstitialAd", blocked, "requested", "requested"},
      {"ShowRewardedVideoAd", blocked, "requested", "requested"},
      {"failToLoadAd", "ignored", "ignored", "ignored"},
      {"ShowOnlyAppOpen", blocked, "requested", "blocked (switch 1 off)"},
      {"ShowAppOpenAfterInterstitial", blocked, "requested", "blocked (switch 2 off)"},
      {"ShowAdMobBannerTopLeft", blocked, "requested", "requested"},
      {"ShowAdMobBannerTopRight", blocked, "requested", "requested"},
      {"ShowAdmobAdpativeBannerTop", blocked, "requested", "requested"},
      {"ShowAdMobRectangleBannerBottomLeft", blocked, "requested", "requested"},
      {"HideAdmobBottomLeftBanner", "requested", "requested", "requested"},
  };
  struct Setting {
    bool all_off, app_open;
    // Pointer to member that picks the column of Case to compare with in this pass.
    const char* Case::*expected;
  };
  // The first pass leaves switches 1 and 2 on, so its blocks can only come from switch 0. The
  // third turns just those two off: ShowOnlyAppOpen then records "blocked (switch 1 off)" while
  // ShowAdmobInterstitialAd still records "requested".
  for (Setting s : {Setting{true, true, &Case::all_off}, Setting{false, true, &Case::on},
                    Setting{false, false, &Case::app_open_off}}) {
    set_switch(0, s.all_off);
    set_switch(1, s.app_open);
    set_switch(2, s.app_open);
    for (const Case& c : cases) {
      trace.events.clear();
      auto h = ads().find_handler(c.op);
      ASSERT_TRUE(h) << c.op;
      h.fn({});
      auto ads_events = trace.of("ad");
      ASSERT_EQ(ads_events.size(), 1u) << c.op;
      EXPECT_EQ(ads_events[0]["op"], c.op);
      EXPECT_EQ(ads_events[0]["result"], c.*s.expected) << c.op << " all_off=" << s.all_off;
    }
  }
}

TEST_F(AdManagerTest, RemoteValueAccessors) {
  auto& m = ads();
  m._BoleanValues[5].value = true;
  m._BoleanValues[6].value = false;
  // Value and default differ, so reading 2.5 shows that the accessor returns the value.
  m._FloatValues = {{"interval", 2.5f, 1.0f}};
  m._StringValues = {{"greeting", "hello", ""}};
  EXPECT_TRUE(m.getRemoteValueBool(5));
  EXPECT_FALSE(m.getRemoteValueBool(6));
  EXPECT_FLOAT_EQ(m.getRemoteValueFloat(0), 2.5f);
  EXPECT_EQ(m.getRemoteValueString(0), "hello");

  // Outside a list: an error line and the kind's zero, never a crash, and never a
  // neighbouring entry (entry 0 of each list holds a non-zero value).
  m._BoleanValues[0].value = true;
  LogCapture log;
  // 28 is the first index past the 28 switches; for the one-entry lists below it is 1.
  for (int32_t bad : {-1, 28, 1000}) EXPECT_FALSE(m.getRemoteValueBool(bad)) << bad;
  for (int32_t bad : {-1, 1, 1000}) {
    EXPECT_FLOAT_EQ(m.getRemoteValueFloat(bad), 0.0f) << bad;
    EXPECT_EQ(m.getRemoteValueString(bad), "") << bad;
  }
  // Three bad bool reads plus three each of float and string make 9, one error line per read.
  EXPECT_EQ(log.errors(), 9u);
}

TEST_F(AdManagerTest, RewardedDoneIsClearedOnlyByCallers) {
  auto& m = ads();
  EXPECT_FALSE(m.IsRewardedDone());
  auto h = m.find_handler("SetRewardedDone");
  ASSERT_TRUE(h);
  h.fn(td::Arg{true});
  EXPECT_TRUE(m.rewardedDone);
  // The flag is set before a scene change and read after it through a fresh lookup, so loading a
  // scene must not reset it.
  engine.load_scene_now("Main");
  EXPECT_TRUE(AdmobAdManager::instance(engine)->IsRewardedDone());
  m.SetRewardedDone(false);
  EXPECT_FALSE(m.rewardedDone);
}

}  // namespace
