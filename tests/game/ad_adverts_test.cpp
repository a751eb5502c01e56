/*
 * Drives the game's advert manager through whole advert lifetimes: consent, loading, showing,
 * reward, closing and reloading. A test launches the start scene, calls the manager, moves engine
 * time on with run(), and then compares the manager's flags with the network events, log lines and
 * analytics in the trace. Network settings are handed over during launch, so they must be set
 * before it. Tests that loop over cases build a new AdWorld for each, so that no loaded advert or
 * trace entry carries over.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "game/ad_fixture.h"
#include "game/ads/remote_switches.h"

namespace game::test {
namespace {

using td::ads::Format;
using td::ads::test_unit;

TEST_F(AdGameTest, StartLoadsEveryFullScreenKindAfterConsent) {
  // Runs 0.2 seconds past the 0.5 second load latency, so the loads begun at start have finished
  // when the checks are made.
  launch_loaded();
  for (const char* f : {"interstitial", "app_open", "rewarded_interstitial", "rewarded"})
    EXPECT_EQ(network_events(f, "loaded").size(), 1u) << f;
  EXPECT_TRUE(ads()._interstitialAd && ads().appOpenAd && ads()._rewardedAd &&
              ads()._rewardedInterstitialAd);
  EXPECT_TRUE(ads().isLoadingIntersitialAd) << "kept until the advert is used";
  EXPECT_TRUE(ads().isLoadedRewardedIntersitialAd);
  EXPECT_TRUE(logged("loading intersitial ad"));
  EXPECT_TRUE(logged("App Open Ad loaded"));
}

TEST_F(AdGameTest, ConsentRefusedOrFailedLoadsNothing) {
  struct Case {
    bool error, accept;
  };
  // In the first case an error outweighs a willingness to accept; in the second the user declines.
  // Three seconds is far longer than the latency, so an absent load is not merely a late one.
  // Declining is a normal outcome and records no error.
  for (Case c : {Case{true, true}, Case{false, false}}) {
    AdWorld t;
    t.network_settings.consent_required = true;
    t.network_settings.consent_accept = c.accept;
    t.network_settings.consent_error = c.error;
    t.launch();
    t.run(3);
    EXPECT_TRUE(t.trace.of("adnet").size() > 0);
    EXPECT_TRUE(t.network_events("interstitial", "load").empty()) << c.error << c.accept;
    EXPECT_EQ(t.trace.errors().size(), c.error ? 1u : 0u);
  }
}

TEST_F(AdGameTest, ShowTestAdsPutsTheTestUnitInEveryField) {
  // The callback edits the manager before its start-up has run, and the frames in run(1) then
  // replace the unit names, the empty one included. The banner list is checked through the unit
  // that the network was asked for.
  launch([](AdmobAdManager& m) {
    m.ShowTestAds = true;
    m.interstitialAdID = "real-interstitial";
    m.appOpenAdID = "real-app-open";
    m.rewardedVideoID = "real-rewarded";
    m.RewardeInterstitialAdID = "";
    m.admobBannerIds = {"real-banner"};
  });
  run(1);
  EXPECT_EQ(ads().interstitialAdID, test_unit(Format::interstitial));
  EXPECT_EQ(ads().appOpenAdID, test_unit(Format::app_open));
  EXPECT_EQ(ads().rewardedVideoID, test_unit(Format::rewarded));
  EXPECT_EQ(ads().RewardeInterstitialAdID, test_unit(Format::rewarded_interstitial));
  ads().ShowAdMobBannerTopLeft();
  run(1);
  ASSERT_EQ(network_events("banner", "loaded").size(), 1u);
  EXPECT_EQ(network_events("banner", "loaded")[0]["unit"], test_unit(Format::banner));
}

TEST_F(AdGameTest, BannerUnitsTakeTurnsAcrossSlots) {
  struct Case {
    std::vector<std::string> ids;
    std::vector<std::string> units;
  };
  const std::string test = test_unit(Format::banner);
  // One turn counter serves all four banner positions and wraps at the end of the list: with three
  // entries the fourth request gets A again. An empty entry still uses up its turn but asks for
  // the test unit, and an empty list gives the test unit each time.
  const Case cases[] = {
      {{"A", "", "B"}, {"A", test, "B", "A"}},
      {{}, {test, test, test, test}},
      {{"", "B"}, {test, "B", test, "B"}},  // entry 0 empty: the test unit from the start
  };
  for (const Case& c : cases) {
    AdWorld t;
    t.launch([&](AdmobAdManager& m) { m.admobBannerIds = c.ids; });
    t.run(1);
    if (!c.ids.empty() && c.ids[0].empty()) {
      EXPECT_EQ(t.ads().admobBannerIds[0], test);
    }
    t.ads().ShowAdMobBannerTopLeft();
    t.ads().ShowAdMobBannerTopRight();
    t.ads().ShowAdMobRectangleBannerBottomRight();
    t.ads().ShowAdmobSmartBannerTop();
    std::vector<std::string> units;
    // Load requests are in the trace as soon as the show calls return, so no run() is needed
    // before reading them.
    for (const auto& e : t.network_events("banner", "load")) units.push_back(e["unit"]);
    EXPECT_EQ(units, c.units);
  }
}

TEST_F(AdGameTest, FullWidthBannerHidesTheSmallOnesAndHideAllKeepsBottomRight) {
  launch();
  run(1);
  ads().ShowAdMobBannerTopLeft();
  ads().ShowAdMobBannerTopRight();
  ads().ShowAdmobAdpativeBannerTop();
  ads().ShowAdMobRectangleBannerBottomRight();
  run(1);
  // All four are visible because the first request for the full-width banner only loads it and
  // leaves the corners alone. The second request takes the two top corners away, leaving 2, and
  // hiding all leaves just the 300 by 250 rectangle.
  EXPECT_EQ(net().on_screen().size(), 4u);
  EXPECT_TRUE(ads().bannerViewTopLeftShowing && ads().bannerViewFullAdaptiveTopShowing);
  // Shown again once loaded: the full-width banner clears the top corners.
  ads().ShowAdmobAdpativeBannerTop();
  EXPECT_TRUE(logged("TopAdpShow"));
  EXPECT_FALSE(ads().bannerViewTopLeftShowing);
  EXPECT_FALSE(ads().bannerViewTopRightShowing);
  // Loaded and showing are separate flags. Hiding clears only the second, which is how the corner
  // can come back later without another request to the network.
  EXPECT_TRUE(ads().bannerViewTopLeftLoaded);
  EXPECT_EQ(net().on_screen().size(), 2u);
  ads().HideAllAdmobBanners();
  auto left = net().on_screen();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].position, td::ads::Position::bottom_right);
  EXPECT_EQ(left[0].width, 300);
  EXPECT_EQ(left[0].height, 250);
  // Hidden, not gone: showing again needs no new load.
  ads().ShowAdMobBannerTopLeft();
  EXPECT_TRUE(logged("TopLeftShow"));
  EXPECT_EQ(net().on_screen().size(), 2u);
}

TEST_F(AdGameTest, FailedBannerLoadClearsItsFlagsSoTheNextShowCreatesAnew) {
  // No request is ever filled, so the load fails during run(1). If the flags stayed set after
  // that, the second call would not ask the network again and the count would stop at 1.
  network_settings.fill_rate = 0;
  launch();
  ads().ShowAdMobRectangleBannerBottomLeft();
  run(1);
  EXPECT_FALSE(ads().bannerViewRectangleBottomLeftLoaded);
  ads().ShowAdMobRectangleBannerBottomLeft();
  EXPECT_EQ(network_events("banner", "load").size(), 2u);
}

// Switch 0 refuses exactly these kinds; the others still work.
TEST_F(AdGameTest, AllAdsOffRefusesExactlyTheListedKinds) {
  // The adverts are loaded before the switches change, so a refusal below cannot come from having
  // nothing ready.
  launch_loaded();
  set_switch(remote_switch::kAllAdsOff, true);
  set_switch(remote_switch::kAppOpenAtSplash, true);
  struct Case {
    const char* op;
    void (AdmobAdManager::*call)();
    bool refused;
  };
  const Case cases[] = {
      {"ShowAdMobBannerTopLeft", &AdmobAdManager::ShowAdMobBannerTopLeft, true},
      {"ShowAdMobBannerTopRight", &AdmobAdManager::ShowAdMobBannerTopRight, true},
      {"ShowAdMobRectangleBannerBottomLeft", &AdmobAdManager::ShowAdMobRectangleBannerBottomLeft,
       true},
      {"ShowAdmobAdpativeBannerTop", &AdmobAdManager::ShowAdmobAdpativeBannerTop, true},
      {"ShowAdmobInterstitialAd", &AdmobAdManager::ShowAdmobInterstitialAd, true},
      {"ShowOnlyAppOpen", &AdmobAdManager::ShowOnlyAppOpen, true},
      {"ShowAppOpenAfterInterstitial", &AdmobAdManager::ShowAppOpenAfterInterstitial, true},
      {"ShowRewardedVideoAd", &AdmobAdManager::ShowRewardedVideoAd, true},
      {"ShowAdMobRectangleBannerBottomRight", &AdmobAdManager::ShowAdMobRectangleBannerBottomRight,
       false},
      {"ShowAdmobAdpativeBannerTopCustomWidth",
       &AdmobAdManager::ShowAdmobAdpativeBannerTopCustomWidth, false},
      {"ShowAdmobSmartBannerTop", &AdmobAdManager::ShowAdmobSmartBannerTop, false},
      {"ShowRewardedInterstitialAd", &AdmobAdManager::ShowRewardedInterstitialAd, false},
  };
  for (const Case& c : cases) {
    // Counts the network events so far. A refused call must add none at all, while an allowed one
    // must add some.
    size_t before = trace.of("adnet").size();
    (ads().*c.call)();
    // One second longer than an advert lasts, so an allowed full-screen advert closes, and its
    // half-second reload ends, before the next case takes its count.
    run(network_settings.show_seconds + 1);
    // The trace keeps growing through the loop, so the newest entry for this operation is the one
    // to judge.
    auto requests = trace.ads(c.op);
    ASSERT_FALSE(requests.empty()) << c.op;
    EXPECT_EQ(requests.back()["result"] == "blocked (all adverts off)", c.refused) << c.op;
    EXPECT_EQ(trace.of("adnet").size() == before, c.refused) << c.op;
  }
  // Coming back from the background asks for nothing either.
  engine.set_background(true);
  engine.set_background(false);
  EXPECT_FALSE(net().covering());
}

TEST_F(AdGameTest, StopShowingAdsRefusesTheFullScreenLoadsButNotRewardedInterstitials) {
  // Set before start-up, so it already governs the first loads. The rewarded interstitial loads
  // all the same but does not open when asked for, and banners are not affected.
  launch([](AdmobAdManager& m) { m.stopShowingAds = true; });
  run(1);
  for (const char* f : {"interstitial", "app_open", "rewarded"})
    EXPECT_TRUE(network_events(f, "load").empty()) << f;
  EXPECT_EQ(network_events("rewarded_interstitial", "loaded").size(), 1u);
  ads().ShowRewardedInterstitialAd();
  ads().ShowAdmobInterstitialAd();
  run(1);
  EXPECT_TRUE(network_events("rewarded_interstitial", "opened").empty());
  EXPECT_TRUE(network_events("interstitial", "load").empty());
  ads().ShowAdMobBannerTopLeft();
  run(1);
  EXPECT_EQ(network_events("banner", "loaded").size(), 1u);
}

TEST_F(AdGameTest, RewardedVideoPaysOutOnceAndReportsRevenue) {
  // Amounts come in millionths, so this is 1 unit of currency. The "paid 1000000 EUR" log line
  // keeps the raw figure, while the revenue event and its log line carry 1.
  network_settings.paid_micros = 1'000'000;
  network_settings.currency = "EUR";
  launch_loaded();
  ads().ShowRewardedVideoAd();
  EXPECT_TRUE(net().covering());
  run(network_settings.show_seconds + 0.1);
  EXPECT_TRUE(ads().rewardedDone);
  ASSERT_EQ(analytics("reward_earned").size(), 1u);
  // The reward is a float widened to double, about 0.1000000015, so comparing with the double 0.1
  // would fail. Its currency is USD even though the network pays in EUR.
  EXPECT_EQ(analytics("reward_earned")[0]["params"]["value"].get<double>(),
            static_cast<double>(0.1f));
  EXPECT_EQ(analytics("reward_earned")[0]["params"]["currency"], "USD");
  auto revenue = analytics("ad_revenue");
  ASSERT_EQ(revenue.size(), 1u);
  EXPECT_EQ(revenue[0]["params"]["value"].get<double>(), 1.0);
  EXPECT_EQ(revenue[0]["params"]["currency"], "EUR");
  for (const char* line :
       {"Rewarded ad paid 1000000 EUR.", "Ad Paid Revenue: 1 EUR", "Rewarding User",
        "Rewarded ad rewarded the user. Type: coins, amount: 1.",
        "Rewarded ad full screen content closed.", "Loading the rewarded ad."})
    EXPECT_TRUE(logged(line)) << line;
  // One load from start-up and one requested on closing. Only 0.1 seconds have passed since then,
  // so the second is counted as a request and has not finished.
  EXPECT_EQ(network_events("rewarded", "load").size(), 2u) << "the next one loads after close";
  // Only a caller clears the flag.
  run(5);
  EXPECT_TRUE(ads().rewardedDone);
}

TEST_F(AdGameTest, InterstitialRevenueAndReloadAfterClose) {
  network_settings.paid_micros = 1'000'000;
  launch_loaded();
  ads().ShowAdmobInterstitialAd();
  run(network_settings.show_seconds + 0.1);
  EXPECT_TRUE(logged("Interstitial Revenue: 1 USD"));
  ASSERT_EQ(analytics("ad_revenue").size(), 1u);
  EXPECT_EQ(analytics("ad_revenue")[0]["params"]["value"].get<double>(), 1.0);
  EXPECT_TRUE(logged("intersitial ad closed"));
  EXPECT_EQ(network_events("interstitial", "load").size(), 2u);
}

TEST_F(AdGameTest, RewardedInterstitialReportsTheRewardTwiceWhenWatchedAndOnceWhenClosedEarly) {
  // One report comes even when the advert is closed early, and watching to the end adds the
  // second. Unlike the rewarded video, this kind leaves rewardedDone false in both cases.
  for (bool to_end : {true, false}) {
    AdWorld t;
    t.network_settings.watch_to_end = to_end;
    t.launch_loaded();
    t.ads().ShowRewardedInterstitialAd();
    t.run(t.network_settings.show_seconds + 0.1);
    EXPECT_EQ(t.analytics("reward_earned").size(), to_end ? 2u : 1u) << to_end;
    EXPECT_FALSE(t.ads().rewardedDone);
    EXPECT_TRUE(t.analytics("ad_revenue").empty());
    EXPECT_FALSE(t.ads().isLoadedRewardedIntersitialAd);
  }
}

// With the loading panel the sequence freezes the game; the impression thaws it, and so does
// finding nothing to show.
TEST_F(AdGameTest, RewardedInterstitialThawsTheGameWhetherOrNotAnAdvertShows) {
  for (bool fill : {true, false}) {
    AdWorld t;
    t.network_settings.fill_rate = fill ? 1 : 0;
    t.launch([](AdmobAdManager& m) { m.showLoadingAdsPanel = true; });
    t.run(1);
    t.ads().ShowRewardedInterstitialAd();
    EXPECT_EQ(t.engine.time().time_scale, 0.0);
    // Together with the 0.2 seconds below this brackets the thaw: still frozen at 1.9 seconds,
    // running by 2.1. The wait ends while the time scale is 0, so it cannot depend on scaled game
    // time, which would never advance.
    t.run(1.9);
    EXPECT_EQ(t.engine.time().time_scale, 0.0);
    t.run(0.2);
    EXPECT_EQ(t.engine.time().time_scale, 1.0) << fill;
    EXPECT_EQ(t.net().covering(), fill);
  }
}

TEST_F(AdGameTest, RewardedInterstitialRetriesBackOffFromTwoToSixtyFourSeconds) {
  network_settings.fill_rate = 0;
  launch();
  run(1);
  // The delay doubles with each attempt and stops at 2^6 = 64 seconds. The attempt counter itself
  // is not capped: it reads 7 after the seventh round, whose delay is still 64.
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (double delay : expected) {
    size_t loads = count_logged("Loading the rewarded interstitial ad.");
    ads().ShowRewardedInterstitialAd();
    // Stops 0.1 seconds short of the delay, when no new load may have begun. The 0.2 seconds after
    // it cross the deadline, so each delay is pinned to within a tenth of a second.
    run(delay - 0.1);
    EXPECT_EQ(count_logged("Loading the rewarded interstitial ad."), loads) << delay;
    run(0.2);
    EXPECT_EQ(count_logged("Loading the rewarded interstitial ad."), loads + 1) << delay;
    run(network_settings.latency + 0.1);  // the load fails, so the next request retries
  }
  EXPECT_EQ(ads().retryAttemptRewarded, 7);
}

TEST_F(AdGameTest, AppOpenOnReturnFromTheBackgroundWithinFourHours) {
  struct Case {
    std::chrono::hours age;
    bool shown;
  };
  for (Case c : {Case{std::chrono::hours(1), true}, Case{std::chrono::hours(5), false}}) {
    AdWorld t;
    t.launch_loaded();
    t.set_switch(remote_switch::kAppOpenAfterInterstitial, true);
    // Ages the advert by moving its load time back instead of running for hours. At 1 hour it is
    // within the four and is shown; at 5 it has expired, so a new load is requested and nothing
    // covers the screen.
    t.ads().loadTime -= c.age;
    size_t loads = t.network_events("app_open", "load").size();
    t.engine.set_background(true);
    t.engine.set_background(false);
    EXPECT_TRUE(t.logged("App Open: Showing on Resume"));
    EXPECT_EQ(t.net().covering(), c.shown) << c.age.count();
    EXPECT_EQ(t.logged("AppOpenAd not ready, loading new one..."), !c.shown);
    EXPECT_EQ(t.network_events("app_open", "load").size(), loads + (c.shown ? 0 : 1));
  }
}

TEST_F(AdGameTest, InterstitialCloseBringsAnAppOpenAndARepeatIsRefusedWhileItShows) {
  launch_loaded();
  set_switch(remote_switch::kAppOpenAfterInterstitial, true);
  ads().ShowAdmobInterstitialAd();
  // Just after the interstitial's 3 seconds end, so what covers the screen now is the app open
  // advert. The repeated request below must leave the opened count at 1, and the flag clears once
  // this second advert has had its own 3 seconds.
  run(network_settings.show_seconds + 0.05);
  EXPECT_TRUE(net().covering());
  EXPECT_EQ(network_events("app_open", "opened").size(), 1u);
  EXPECT_TRUE(ads().isShowingAd);
  ads().showAdmobAppOpenAd();
  EXPECT_EQ(network_events("app_open", "opened").size(), 1u);
  run(network_settings.show_seconds + 0.1);
  EXPECT_FALSE(ads().isShowingAd);
}

TEST_F(AdGameTest, ASecondManagerRunsItsOwnConsentAndLoads) {
  launch_loaded();
  AdmobAdManager* first = &ads();
  td::GameObject* other = engine.create_object("SecondAds");
  auto* second = other->add_component<AdmobAdManager>();
  {
    // A manager added by hand gets its switch list here, filled to the minimum size before its
    // first frame. The inner block releases the lock before run(1), so it is not held while the
    // managers work.
    auto lock = second->lists_lock();
    second->_BoleanValues.resize(remote_switch::kMinimumCount);
    for (size_t i = 0; i < second->_BoleanValues.size(); ++i)
      second->_BoleanValues[i].Name = "switch_" + std::to_string(i);
  }
  run(1);
  EXPECT_EQ(&ads(), first);
  EXPECT_EQ(trace.of("adnet").size() > 0, true);
  size_t inits = 0;
  // Adds 1 for each matching event. Two means that each manager initialized the network for itself
  // instead of relying on the first.
  for (const auto& e : trace.of("adnet")) inits += e["event"] == "initialized";
  EXPECT_EQ(inits, 2u);
  EXPECT_TRUE(second->_interstitialAd);
  EXPECT_NE(second->_interstitialAd, first->_interstitialAd);
}

}  // namespace
}  // namespace game::test
