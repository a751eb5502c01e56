/*
 * Drives the simulated ad network through a real Engine: a test adjusts the settings, calls
 * configure(), makes a request with callbacks, then advances time with run_for() and checks what
 * came back. The fixture puts an in-memory store in place before the network is first asked for,
 * and collects the trace. The tests outside the fixture check how settings are read from key/value
 * items and from JSON files, including the wording of the errors.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"
#include "platform/store/store_service.h"
#include "support/trace_collector.h"

namespace td::ads {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class NetworkTest : public ::testing::Test {
 protected:
  Engine engine;
  test::TraceCollector trace;
  NetworkSettings settings;

  void SetUp() override {
    install_store(engine, Store::in_memory());  // as start-up does
    engine.set_trace(&trace);
  }
  Network& net() { return network(engine); }
  void configure() { net().configure(settings); }

  // Loads one advert and runs until it answers.
  AdHandle load_one(Format f, std::string* error = nullptr) {
    AdHandle got;
    bool answered = false;
    net().load(f, test_unit(f), {}, [&](AdHandle ad, const AdError* e, const std::string&) {
      got = ad;
      answered = true;
      if (e && error) *error = e->message;
    });
    // Two frames beyond the latency leave room for the answer to arrive on a frame boundary. The
    // callback holds references to the locals above, so it has to run before this function
    // returns.
    engine.run_for(settings.latency + 2 * kFrame);
    EXPECT_TRUE(answered);
    return got;
  }
  std::vector<std::string> events_of(const char* format) const {
    std::vector<std::string> out;
    for (const auto& e : trace.of("adnet"))
      if (e.value("format", "") == format) out.push_back(e["event"]);
    return out;
  }
};

// Requests made before configure() are dropped silently: five seconds later neither callback has
// run and the trace is still empty.
TEST_F(NetworkTest, NotInServiceUntilConfigured) {
  bool answered = false;
  net().request_consent_info_update(false, [&](const AdError*) { answered = true; });
  net().load(Format::interstitial, "u", {},
             [&](AdHandle, const AdError*, const std::string&) { answered = true; });
  engine.run_for(5);
  EXPECT_FALSE(answered);
  EXPECT_TRUE(trace.of("adnet").empty());
}

TEST_F(NetworkTest, LoadAnswersAfterItsLatencyWithFillOrNoFill) {
  struct Case {
    double fill;
    bool fills;
  };
  for (Case c : {Case{1.0, true}, Case{0.0, false}}) {
    settings.fill_rate = c.fill;
    settings.latency = 1.0;
    configure();
    bool answered = false;
    AdHandle got;
    net().load(Format::interstitial, "unit-a", {},
               [&](AdHandle ad, const AdError* e, const std::string&) {
                 answered = true;
                 got = ad;
                 // A null error is what marks a fill; with a fill rate of 0 an error has to come
                 // instead.
                 EXPECT_EQ(e == nullptr, c.fills);
               });
    // The two runs bracket the latency of 1 s: no answer by 0.9 s, an answer by 1.1 s.
    engine.run_for(0.9);
    EXPECT_FALSE(answered) << c.fill;
    engine.run_for(0.2);
    EXPECT_TRUE(answered) << c.fill;
    EXPECT_EQ(static_cast<bool>(got), c.fills);
    // After a no-fill the handle is empty, and can_show() must answer false for it.
    EXPECT_EQ(net().can_show(got), c.fills);
  }
}

TEST_F(NetworkTest, PartialFillRateIsRepeatableForASeed) {
  settings.fill_rate = 0.5;
  settings.latency = 0;
  // Each draw calls configure() again, so equal strings show that it restarts the random sequence
  // from the seed instead of carrying on from the previous loads.
  auto draw = [&] {
    configure();
    std::string fills;
    for (int i = 0; i < 40; ++i) fills += load_one(Format::rewarded) ? '1' : '0';
    return fills;
  };
  std::string a = draw(), b = draw();
  EXPECT_EQ(a, b);
  // At a rate of 0.5 both outcomes have to turn up among the 40 loads. Without these two checks, a
  // network that always filled would pass the comparison too.
  EXPECT_NE(a.find('1'), std::string::npos);
  EXPECT_NE(a.find('0'), std::string::npos);
}

// A full-screen advert covers the game: no frames run (game time stands) until it closes by
// itself; closed and the reward arrive at the start of the next frame.
TEST_F(NetworkTest, FullScreenAdvertSuspendsTheGameUntilItCloses) {
  settings.show_seconds = 3;
  configure();
  AdHandle ad = load_one(Format::rewarded);
  ASSERT_TRUE(ad);
  std::vector<std::string> seen;
  FullScreenEvents ev;
  ev.opened = [&] { seen.push_back("opened"); };
  ev.impression = [&] { seen.push_back("impression"); };
  ev.paid = [&](int64_t micros, const std::string& cur) {
    seen.push_back("paid " + std::to_string(micros) + " " + cur);
  };
  ev.closed = [&] { seen.push_back("closed"); };
  net().set_events(ad, ev);
  // Taken just before show(), because game time must not move from here until the advert closes.
  double game_before = engine.time().time;
  net().show(ad, [&](const Reward& r) { seen.push_back("reward " + r.type); });
  EXPECT_TRUE(engine.suspended());
  ASSERT_EQ(net().on_screen().size(), 1u);
  EXPECT_EQ(net().on_screen()[0].format, Format::rewarded);
  // run_for() still returns while the game is suspended: its seconds count for the advert but not
  // for game time. 2.9 s falls short of the 3 s showing, and the further 0.2 s passes its end.
  engine.run_for(2.9);
  EXPECT_TRUE(engine.suspended());
  EXPECT_NEAR(engine.time().time, game_before, 1e-9);
  engine.run_for(0.2);
  EXPECT_FALSE(engine.suspended());
  EXPECT_TRUE(net().on_screen().empty());
  // The order matters as much as the contents: the reward comes before closed, so a game may act
  // on closed knowing whether a reward was earned. The amount is in micros, so 25000 is 0.025 USD.
  EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid 25000 USD",
                                            "reward coins", "closed"}));
  // Shown once: it cannot be shown again.
  EXPECT_FALSE(net().can_show(ad));
}

TEST_F(NetworkTest, RewardedClosedEarlyGivesNoReward) {
  // With watch_to_end off the advert closes at half of show_seconds: 4 s gives 2 s, so the run of
  // 2.1 s sees it close while a full showing would still be up.
  settings.watch_to_end = false;
  settings.show_seconds = 4;
  configure();
  AdHandle ad = load_one(Format::rewarded_interstitial);
  bool rewarded = false, closed = false;
  FullScreenEvents ev;
  ev.closed = [&] { closed = true; };
  net().set_events(ad, ev);
  net().show(ad, [&](const Reward&) { rewarded = true; });
  engine.run_for(2.1);  // closed at half time
  EXPECT_TRUE(closed);
  EXPECT_FALSE(rewarded);
}

TEST_F(NetworkTest, FailureToOpenIsReportedAndNothingCovers) {
  settings.fail_to_open = true;
  configure();
  AdHandle ad = load_one(Format::interstitial);
  std::string error;
  FullScreenEvents ev;
  ev.failed_to_open = [&](const AdError& e) { error = e.message; };
  ev.opened = [] { ADD_FAILURE() << "opened"; };
  net().set_events(ad, ev);
  net().show(ad);
  // Checked before any frame runs, so even a brief suspension would be noticed. The error itself
  // gets two frames to arrive.
  EXPECT_FALSE(engine.suspended());
  engine.run_for(2 * kFrame);
  EXPECT_FALSE(error.empty());
}

TEST_F(NetworkTest, ConsentFormShowsOnFirstRunOnlyAndTheAnswerDecides) {
  for (bool accept : {true, false}) {
    Engine e;  // each run starts from an empty store
    install_store(e, Store::in_memory());
    settings.consent_required = true;
    settings.consent_accept = accept;
    settings.form_seconds = 1;
    Network& n = network(e);
    n.configure(settings);
    // Both runs share one engine and one store, so the second finds the answer saved by the first.
    // can_request_ads() must follow that answer in both, whether or not a form appeared.
    for (int run = 0; run < 2; ++run) {
      bool updated = false, dismissed = false;
      n.request_consent_info_update(false, [&](const AdError* err) {
        EXPECT_EQ(err, nullptr);
        updated = true;
        // Asked for from inside the update callback, since the update has to finish before it is
        // known whether a form is due.
        n.load_and_show_consent_form_if_required([&](const AdError*) { dismissed = true; });
      });
      e.run_for(2 * kFrame);
      EXPECT_TRUE(updated);
      // First run: the form covers the game for its second; then it is remembered.
      EXPECT_EQ(n.covering(), run == 0) << accept;
      // Outlasts the 1 s form of the first run. In the second run dismissed still has to be
      // called, although nothing was shown.
      e.run_for(1.1);
      EXPECT_TRUE(dismissed) << accept << " run " << run;
      EXPECT_EQ(n.can_request_ads(), accept);
    }
    // Holds for a refusal as well: the stored status tells that the question was answered, not
    // that the answer was yes.
    EXPECT_NE(store(e).get_int("ads_consent_status"), 0);
  }
}

TEST_F(NetworkTest, ConsentUpdateErrorIsReported) {
  settings.consent_error = true;
  configure();
  std::string error;
  // A null error leaves nothing in the text, so an unexpected success fails the check below.
  net().request_consent_info_update(false, [&](const AdError* e) { error = e ? e->message : ""; });
  engine.run_for(2 * kFrame);
  EXPECT_FALSE(error.empty());
}

TEST_F(NetworkTest, BannersShowThemselvesOnceLoadedWithTheirSizeAndPosition) {
  configure();
  net().set_screen_size(960, 540);
  struct Case {
    BannerSize size;
    Position position;
    int w, h;
  };
  // On the 960 wide screen adaptive() without an argument and smart() fill the whole width, while
  // adaptive(500) keeps the width it was given and gets a lower height.
  const Case cases[] = {
      {BannerSize::standard(), Position::top_left, 320, 50},
      {BannerSize::medium_rectangle(), Position::bottom_right, 300, 250},
      {BannerSize::adaptive(), Position::top, 960, 90},
      {BannerSize::adaptive(500), Position::top, 500, 78},
      {BannerSize::smart(), Position::top, 960, 50},
  };
  for (const Case& c : cases) {
    BannerHandle b = net().create_banner("unit", c.size, c.position);
    bool loaded = false;
    net().load_banner(
        b, {}, [&] { loaded = true; }, [](const AdError&) { ADD_FAILURE(); });
    // The load has only been requested and no frame has run, so nothing may be visible yet.
    EXPECT_TRUE(net().on_screen().empty());
    engine.run_for(settings.latency + 2 * kFrame);
    ASSERT_TRUE(loaded);
    auto shown = net().on_screen();
    // Exactly one entry also shows that the banner destroyed in the previous pass left nothing
    // behind.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].position, c.position);
    EXPECT_EQ(shown[0].width, c.w);
    EXPECT_EQ(shown[0].height, c.h);
    // Hiding keeps the loaded advert: show_banner() brings it back at once, with no new load and
    // no frame in between.
    net().hide_banner(b);
    EXPECT_TRUE(net().on_screen().empty());
    net().show_banner(b);
    EXPECT_EQ(net().on_screen().size(), 1u);
    net().destroy_banner(b);
    EXPECT_TRUE(net().on_screen().empty());
  }
}

TEST_F(NetworkTest, BannerDestroyedWhileLoadingNeverAnswers) {
  configure();
  BannerHandle b = net().create_banner("unit", BannerSize::standard(), Position::top);
  net().load_banner(
      b, {}, [] { ADD_FAILURE(); }, [](const AdError&) { ADD_FAILURE(); });
  // Destroyed in the same frame as the request, while the load is pending; either callback running
  // afterwards fails the test.
  net().destroy_banner(b);
  engine.run_for(1);
  EXPECT_TRUE(net().on_screen().empty());
}

TEST(NetworkSettings, KeysAndValuesAreChecked) {
  struct Case {
    std::map<std::string, std::string> items;
    const char* error;  // null: accepted
  };
  const Case cases[] = {
      {{{"fill_rate", "0.25"}, {"latency", "2"}, {"watch_to_end", "false"}}, nullptr},
      {{{"currency", "EUR"}, {"paid_micros", "1000000"}}, nullptr},
      {{{"fill_rate", "1.5"}}, "fill_rate: must be within"},
      {{{"latency", "soon"}}, "latency: expected a number"},
      {{{"clicks", "maybe"}}, "clicks: expected true or false"},
      {{{"colour", "red"}}, "unknown ad network setting 'colour'"},
      {{{"currency", ""}}, "currency: expected 1..8 characters"},
  };
  for (const Case& c : cases) {
    NetworkSettings s;
    try {
      apply(s, c.items);
      // Reached only when nothing was thrown, so a case that expects an error fails here.
      EXPECT_EQ(c.error, nullptr) << c.items.begin()->first;
    } catch (const SettingsError& e) {
      // Stops the test if an accepted case throws, before its null text is passed to find().
      ASSERT_NE(c.error, nullptr) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("--ads"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace td::ads

namespace td::ads {
namespace {

TEST(NetworkSettings, ConfigFileHoldsTheSameKeys) {
  auto dir = std::filesystem::temp_directory_path() / ("td_ads_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const char* text) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the path is returned and read.
    std::ofstream(dir / name) << text;
    return dir / name;
  };
  NetworkSettings s = read_settings_file(
      write("good.json", R"({"fill_rate": 0.5, "watch_to_end": false, "currency": "EUR"})"));
  EXPECT_EQ(s.fill_rate, 0.5);
  EXPECT_FALSE(s.watch_to_end);
  EXPECT_EQ(s.currency, "EUR");
  struct Case {
    std::filesystem::path file;
    const char* error;
  };
  // The first file is never created and gives the read error. The others fail in turn on a
  // non-object, cut-off JSON, an array as a value and a number out of range.
  const Case cases[] = {
      {dir / "missing.json", "cannot read"},
      {write("list.json", "[1]"), "expected one JSON object"},
      {write("broken.json", "{"), "expected one JSON object"},
      {write("nested.json", R"({"latency": [1]})"), "latency: expected a number, boolean or text"},
      {write("range.json", R"({"latency": 99})"), "latency: must be within"},
  };
  for (const Case& c : cases) {
    try {
      read_settings_file(c.file);
      // Does not end the test, so the remaining cases still run and the directory is still
      // removed.
      ADD_FAILURE() << c.file;
    } catch (const SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.file.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace td::ads
