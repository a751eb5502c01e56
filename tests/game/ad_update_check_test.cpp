/*
 * Follows remote settings into the game: version texts are parsed and compared, fetched values
 * replace those in the manager's lists, and a running version older than the remote one opens the
 * update panel and stops game time. Tests choose the remote document and the service's state
 * before launch(), which may take a callback that edits the manager, and then run the engine so
 * the chain can advance. A failed fetch or a repeated entry name ends that chain before the
 * version check. The last test drops lockstep and reads the lists while a worker fills them.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "game/ad_fixture.h"
#include "game/ads/app_version.h"
#include "game/ads/remote_switches.h"
#include "platform/device/store_page.h"

namespace game::test {
namespace {

// Components compare as numbers, so 1.9.9 is older than 1.10 (9 < 10 in second place) though it
// sorts after it as text. When one version runs out first, the shorter is the older, even if the
// rest is zeros: 1.0 < 1.0.0.
TEST(AppVersionRule, TwoToFourComponentsComparedFromTheLeft) {
  struct Case {
    const char* older;
    const char* newer;
  };
  const Case cases[] = {
      {"1.0.5", "1.0.6"},   {"1.0", "1.0.0"},   {"1.2", "1.2.0"},    {"1.9.9", "1.10"},
      {"1.2.3", "1.2.3.0"}, {"0.9.9.9", "1.0"}, {"2.0.1", "10.0.0"},
  };
  for (const Case& c : cases) {
    std::string why;
    auto a = parse_app_version(c.older, why), b = parse_app_version(c.newer, why);
    ASSERT_TRUE(a && b) << c.older << " " << c.newer << ": " << why;
    EXPECT_LT(*a, *b) << c.older << " < " << c.newer;
  }
  std::string why;
  EXPECT_EQ(parse_app_version("1.0.5", why), parse_app_version("1.0.5", why));
}

// Nothing is trimmed or clamped: the trailing space in "1.0 " and the overlong number in the last
// case are both errors in component 2. Only a fragment of the message is matched, so the wording
// around it can change.
TEST(AppVersionRule, MalformedTextSaysWhy) {
  struct Case {
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"", "empty"},
      {"1", "at least two"},
      {"1.2.3.4.5", "more than four"},
      {"1..2", "component 2"},
      {"1.a", "component 2 ('a')"},
      {"-1.0", "component 1"},
      {"1.0 ", "component 2"},
      {"1.99999999999", "component 2"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(parse_app_version(c.text, why)) << c.text;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
  }
}

struct VersionCase {
  std::string remote, app;
  bool panel;
  const char* verdict;  // null: an error about the remote text
};

class UpdateCheckTest : public AdGameTest, public ::testing::WithParamInterface<VersionCase> {};

// The version check runs once the fetched values are in force.
TEST_P(UpdateCheckTest, ComparesTheRunningVersionWithTheRemoteOne) {
  const VersionCase& c = GetParam();
  app_version = c.app;
  // An empty remote leaves the key out of the document altogether, and the check then sees an
  // empty text.
  document = c.remote.empty() ? "{}" : R"({"check_version": ")" + c.remote + "\"}";
  launch();
  run(1);
  EXPECT_TRUE(logged("Current App Version = " + c.app));
  EXPECT_TRUE(logged("Remote Version = " + c.remote));
  if (c.verdict) {
    EXPECT_TRUE(logged(c.verdict));
  } else {
    ASSERT_EQ(trace.errors().size(), 1u);
    EXPECT_EQ(trace.errors()[0].rfind("Version format sahi nahi hai: ", 0), 0u);
  }
  EXPECT_EQ(ads().updatePanel->active_self(), c.panel);
  EXPECT_EQ(engine.time().time_scale, c.panel ? 0.0 : 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, UpdateCheckTest,
    ::testing::Values(VersionCase{"1.0.6", "1.0.5", true, "Update Required!"},
                      VersionCase{"1.0.5", "1.0.5", false, "Version is up-to-date or ahead."},
                      VersionCase{"1.0", "1.0.0", false, "Version is up-to-date or ahead."},
                      VersionCase{"", "1.0.5", false,
                                  "Version format sahi nahi hai: the version text is empty"},
                      VersionCase{"1.x", "1.0.5", false, nullptr}));

TEST_F(AdGameTest, UpdatePanelFreezesTheGameHalfASecondLaterUntilSkipped) {
  document = R"({"check_version": "1.0.6"})";
  launch();
  std::optional<double> shown;
  // Single frames pin the opening of the panel to within one frame; the limit of 2 s ends the loop
  // if it never opens.
  while (!shown && engine.time().real_time < 2) {
    run(kFrame);
    if (ads().updatePanel->active_self()) shown = engine.time().real_time;
  }
  ASSERT_TRUE(shown);
  EXPECT_TRUE(logged("Update Required!"));
  // The checks at 0.45 s and 0.55 s after the panel opened lie on either side of the half second,
  // with room for whole frames.
  run(0.45);
  EXPECT_EQ(engine.time().time_scale, 1.0);
  run(0.1);
  EXPECT_EQ(engine.time().time_scale, 0.0);
  // Frozen across scene changes, until a button.
  double frozen_at = engine.time().time;
  run(3);
  EXPECT_EQ(engine.time().time, frozen_at);
  ads().Skip();
  EXPECT_EQ(engine.time().time_scale, 1.0);
  EXPECT_FALSE(ads().updatePanel->active_self());
  EXPECT_TRUE(trace.of("url").empty());
}

TEST_F(AdGameTest, UpdateButtonOpensTheStorePageHalfAGameSecondLater) {
  document = R"({"check_version": "2.0"})";
  launch();
  run(1.5);
  ASSERT_EQ(engine.time().time_scale, 0.0);
  ads().update_btn();
  EXPECT_EQ(engine.time().time_scale, 1.0);
  EXPECT_FALSE(ads().updatePanel->active_self());
  // The delay counts game time, so it can only pass because the button set the scale back to 1. No
  // page after 0.4 s and one after 0.6 s bracket the half second.
  run(0.4);
  EXPECT_TRUE(trace.of("url").empty());
  run(0.2);
  auto urls = trace.of("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"], td::store_details_url(td::device(engine).app_id()));
}

// With no network the fetch fails: the lists hold the registered defaults, and there is no
// version check.
TEST_F(AdGameTest, NoNetworkLeavesTheDefaultsInForce) {
  remote_settings.offline = true;
  launch([](AdmobAdManager& m) {
    // A scene value off whose default is on.
    m._BoleanValues.at(3).value = false;
    // The default is the opposite of the scene value, so the true read after the failed fetch can
    // only be the default.
    m._BoleanValues.at(3).defaultValue = true;
    m._StringValues.push_back({"greeting", "scene", "hello"});
    m._FloatValues.push_back({"speed", 1.5f, 2.5f});
  });
  run(1);
  EXPECT_TRUE(logged("FetchComplete was unsuccessful\nLastFetchStatus: Failure"));
  EXPECT_FALSE(logged("Current App Version = 1.0.5"));
  EXPECT_TRUE(ads().getRemoteValueBool(3));
  EXPECT_EQ(ads().getRemoteValueString(0), "hello");
  EXPECT_EQ(ads().getRemoteValueFloat(0), 2.5f);
  EXPECT_EQ(ads().dependencyStatus(), DependencyStatus::Available);
  EXPECT_TRUE(ads().analyticsReady());
}

TEST_F(AdGameTest, RemoteValuesReplaceTheSceneValues) {
  document = R"({"check_version": "1.0.5", "ads_all_off": true, "rewarded_video": false})";
  launch();
  EXPECT_FALSE(ads().getRemoteValueBool(0));
  run(1);
  EXPECT_TRUE(ads().getRemoteValueBool(0));
  EXPECT_FALSE(ads().getRemoteValueBool(3));
  EXPECT_TRUE(ads().getRemoteValueBool(1)) << "not in the document: its default";
}

TEST_F(AdGameTest, UnavailableServicesKeepTheSceneValues) {
  remote_settings.dependencies_available = false;
  // Default off against a scene value of on: still reading on shows that the defaults weren't
  // applied either.
  launch([](AdmobAdManager& m) { m._BoleanValues.at(3).defaultValue = false; });
  run(1);
  EXPECT_TRUE(logged("Could not resolve all Firebase dependencies: UnavailableOther"));
  EXPECT_TRUE(ads().getRemoteValueBool(3));
  EXPECT_FALSE(ads().analyticsReady());
  ads().LogEvent("level_start");
  EXPECT_TRUE(logged("⏳ Firebase not ready — skipped event: level_start"));
  EXPECT_TRUE(analytics("level_start").empty());
}

// Each name is one key of the service; a repeated one stops the chain, with an error naming it.
TEST_F(AdGameTest, RepeatedEntryNameStopsTheChainWithAnError) {
  document = R"({"check_version": "1.0.5", "ads_all_off": true})";
  // rewarded_video already names a switch in the boolean list; names have to be unique across the
  // three lists, not just within one.
  launch([](AdmobAdManager& m) { m._StringValues.push_back({"rewarded_video", "", ""}); });
  run(1);
  auto errors = trace.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'rewarded_video' is used more than once"), std::string::npos);
  EXPECT_FALSE(ads().getRemoteValueBool(0)) << "nothing fetched";
  EXPECT_FALSE(logged("Current App Version = 1.0.5"));
}

TEST_F(AdGameTest, LogEventOnceReady) {
  launch();
  run(1);
  ads().LogEvent("level_start");
  EXPECT_TRUE(logged("📊 Logged Firebase Event: level_start"));
  ASSERT_EQ(analytics("level_start").size(), 1u);
  EXPECT_TRUE(analytics("level_start")[0]["params"].empty());
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Without lockstep the worker copies while the game reads the switches every frame.
TEST_F(AdGameTest, SwitchesReadWhileTheWorkerCopiesAreNeverTorn) {
  remote_settings.lockstep = false;
  document = R"({"check_version": "1.0.5", "ads_all_off": true, "greeting": "a longer text"})";
  launch([](AdmobAdManager& m) { m._StringValues.push_back({"greeting", "hi", "hi"}); });
  // One deadline for both loops, on a clock that never jumps: if the worker stalls, the loops end
  // after about 10 s and the expectations fail instead of the test hanging.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!remote_switch::on(engine, remote_switch::kAllAdsOff) &&
         std::chrono::steady_clock::now() < give_up) {
    // The two texts differ in length and content, so a half-written one would match neither.
    std::string text = ads().getRemoteValueString(0);
    EXPECT_TRUE(text == "hi" || text == "a longer text") << text;
    engine.frame(kFrame);
  }
  EXPECT_TRUE(remote_switch::on(engine, remote_switch::kAllAdsOff));
  while (!logged("Version is up-to-date or ahead.") && std::chrono::steady_clock::now() < give_up)
    engine.frame(kFrame);
  EXPECT_TRUE(logged("Version is up-to-date or ahead."));
}

}  // namespace
}  // namespace game::test
