/*
 * Drives the remote configuration service through an engine: configure, set defaults, fetch, then
 * activate, with values read back between the steps. A fetch finishes in real time while its
 * callback is awaited by running engine frames, so the tests mix virtual frames with short real
 * sleeps. Sources are scratch files or a local HTTP server, and logged errors are captured to
 * check the reason given for a failure. The last test uses lockstep, where completions follow
 * virtual time alone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/remote/remote_config.h"
#include "remote/remote_test_support.h"

namespace td::remote {
namespace {

using namespace std::chrono_literals;
constexpr double kFrame = 1.0 / 60.0;

// Collects error lines while it lives and mutes the log echo. The mutex covers the list between
// the sink and a test reading it.
struct Logs {
  std::mutex m;
  std::vector<std::string> errors;
  Logs() {
    set_log_echo(false);
    set_log_sink([this](LogLevel l, std::string_view msg) {
      std::lock_guard lock(m);
      if (l == LogLevel::error) errors.emplace_back(msg);
    });
  }
  ~Logs() {
    // The sink holds a pointer to this object, so it has to be removed before the members are
    // destroyed.
    set_log_sink(nullptr);
    set_log_echo(true);
  }
};

// Members are destroyed in reverse order, so the engine goes first, while the log sink is still
// installed and the scratch folder still exists. Keep the engine declared after both.
class RemoteServiceTest : public ::testing::Test {
 protected:
  test::Scratch dir;
  Logs logs;
  Engine engine;
  Settings settings;

  Service& svc() { return service(engine); }
  // Frames (and real waits) until `done` or 10 s of wall time.
  void run_until(const std::atomic<bool>& done) {
    // The limit is in wall time because frames advance only the engine's clock. The 1 ms sleep
    // gives the fetch real time to progress; without it, thousands of frames could pass before a
    // reply.
    auto give_up = std::chrono::steady_clock::now() + 10s;
    while (!done && std::chrono::steady_clock::now() < give_up) {
      engine.frame(kFrame);
      std::this_thread::sleep_for(1ms);
    }
    // A fatal failure here leaves only this helper; the calling test carries on with its next
    // line.
    ASSERT_TRUE(done);
    engine.run_for(2 * kFrame);  // posted lines and completions land
  }
  // A fetch and an activation; true when the fetch succeeded.
  bool fetch_and_activate() {
    std::atomic<bool> fetched{false}, activated{false};
    svc().fetch(0, [&] { fetched = true; });
    run_until(fetched);
    // Read before activating, so the answer is about the fetch alone. Activation runs either way,
    // and its own result is ignored here.
    bool ok = svc().last_fetch_status() == FetchStatus::success;
    svc().activate([&](bool) { activated = true; });
    run_until(activated);
    return ok;
  }
};

TEST_F(RemoteServiceTest, NotInServiceUntilConfigured) {
  bool answered = false;
  svc().check_dependencies([&](DependencyStatus) { answered = true; });
  // A whole virtual second passes with no configure call, and the callback must still not have
  // run.
  engine.run_for(1);
  EXPECT_FALSE(answered);
}

TEST_F(RemoteServiceTest, FetchedValuesComeIntoForceOnActivation) {
  settings.source = dir.write("config.json", R"({"rate": 2, "check_version": "1.0.6"})").string();
  svc().configure(settings);
  // The three names cover the ways a value is chosen: "rate" and "check_version" are in both the
  // defaults and the document, while "ads_on" is only a default. So "rate" reads 1 after the fetch
  // and 2 after activation.
  svc().set_defaults({{"rate", 1.0}, {"ads_on", true}, {"check_version", std::string("1.0.0")}});
  std::atomic<bool> fetched{false};
  svc().fetch(0, [&] { fetched = true; });
  run_until(fetched);
  EXPECT_EQ(svc().last_fetch_status(), FetchStatus::success);
  EXPECT_NE(svc().last_fetch_time().time_since_epoch().count(), 0);
  // Fetched is not yet in force.
  EXPECT_EQ(svc().get_double("rate"), 1.0);
  std::atomic<bool> activated{false};
  bool any = false;
  svc().activate([&](bool a) {
    any = a;
    activated = true;
  });
  run_until(activated);
  EXPECT_TRUE(any);
  EXPECT_EQ(svc().get_double("rate"), 2.0);
  EXPECT_EQ(svc().get_string("check_version"), "1.0.6");
  EXPECT_TRUE(svc().get_bool("ads_on")) << "a default the document does not define holds";
  // A name found in neither the document nor the defaults reads as an empty text.
  EXPECT_EQ(svc().get_string("absent"), "");
  EXPECT_TRUE(logs.errors.empty());
}

TEST_F(RemoteServiceTest, FailedFetchesLogWhyAndLeaveTheDefaults) {
  test::LocalServer huge(std::string(kMaxDocumentBytes + 10, ' '));
  std::string stopped_url;
  {
    // The server is destroyed at the end of this block, which leaves a well-formed address with
    // nothing listening on its port.
    test::LocalServer gone("{}");
    stopped_url = gone.url();
  }
  struct Case {
    std::string source;
    bool offline;
    std::string why;
  };
  // The stopped server's case looks only for the quoted address, so it does not depend on how the
  // connection error is worded. The last case points at a good file, so only the offline setting
  // can make it fail.
  const Case cases[] = {
      {(dir / "missing.json").string(), false, "cannot read"},
      {dir.write("bad.json", R"({"rate": )").string(), false, "malformed JSON"},
      {dir.write("types.json", R"({"rate": [2]})").string(), false, "entry 'rate' is array"},
      {dir.write("big.json", std::string(kMaxDocumentBytes + 1, ' ')).string(), false,
       "larger than the limit"},
      {huge.url(), false, "sent more than the limit"},
      {stopped_url, false, "'" + stopped_url + "'"},
      {"ftp://example.com/config.json", false, "only http, https and file"},
      {dir.write("fine.json", R"({"rate": 2})").string(), true, "no network"},
  };
  for (const Case& c : cases) {
    // A new engine for each case brings its own service, so no status or value carries over from
    // the case before.
    Engine e;
    Service& s = service(e);
    settings.source = c.source;
    settings.offline = c.offline;
    settings.timeout = 1;
    s.configure(settings);
    s.set_defaults({{"rate", 1.0}});
    logs.errors.clear();
    std::atomic<bool> fetched{false};
    s.fetch(0, [&] { fetched = true; });
    auto give_up = std::chrono::steady_clock::now() + 10s;
    // The fixture's run_until steps the fixture's engine, so this loop repeats it for the local
    // one.
    while (!fetched && std::chrono::steady_clock::now() < give_up) {
      e.frame(kFrame);
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(fetched) << c.source;
    e.run_for(2 * kFrame);
    EXPECT_EQ(s.last_fetch_status(), FetchStatus::failure) << c.source;
    // Starts as true so that the check below passes only if the callback ran and reported that
    // nothing was activated.
    bool activated = true;
    s.activate([&](bool a) { activated = a; });
    e.run_for(2 * kFrame);
    EXPECT_FALSE(activated);
    EXPECT_EQ(s.get_double("rate"), 1.0) << c.source;
    std::lock_guard lock(logs.m);
    // One failed fetch must log exactly one error. The size is asserted first because the next
    // lines index the list.
    ASSERT_EQ(logs.errors.size(), 1u) << c.source;
    EXPECT_NE(logs.errors[0].find("remote configuration: fetch from"), std::string::npos);
    EXPECT_NE(logs.errors[0].find(c.why), std::string::npos) << logs.errors[0];
  }
}

TEST_F(RemoteServiceTest, FetchesOverHttpFromALocalServer) {
  test::LocalServer server(R"({"check_version": "2.0", "ads_all_off": true})");
  settings.source = server.url();
  svc().configure(settings);
  ASSERT_TRUE(fetch_and_activate());
  EXPECT_EQ(svc().get_string("check_version"), "2.0");
  EXPECT_TRUE(svc().get_bool("ads_all_off"));
}

// The game keeps running frames while a slow server takes its time, and the timeout ends it.
TEST_F(RemoteServiceTest, SlowServerNeitherBlocksTheGameNorHangs) {
  // The reply takes 1.5 s and the timeout is 0.5 s, so the fetch must end as a failure before the
  // body arrives.
  test::LocalServer server("{}", 1500ms);
  settings.source = server.url();
  settings.timeout = 0.5;
  svc().configure(settings);
  std::atomic<bool> fetched{false};
  svc().fetch(0, [&] { fetched = true; });
  // The virtual second has no sleeps in it and must finish in less real time than the timeout. If
  // a frame waited for the server, the fetch would be done by the check below.
  engine.run_for(1.0);  // 60 frames run at once, the fetch still out
  EXPECT_EQ(engine.time().frame_count, 60u);
  EXPECT_FALSE(fetched);
  run_until(fetched);
  EXPECT_EQ(svc().last_fetch_status(), FetchStatus::failure);
  std::lock_guard lock(logs.m);
  ASSERT_EQ(logs.errors.size(), 1u);
  EXPECT_NE(logs.errors[0].find("Read"), std::string::npos) << logs.errors[0];
  server.stop();
}

TEST_F(RemoteServiceTest, ActivatedValuesAreInForceFromTheNextRunsStart) {
  settings.keep_file = dir / "kept.json";
  settings.source = dir.write("config.json", R"({"check_version": "1.0.9"})").string();
  svc().configure(settings);
  ASSERT_TRUE(fetch_and_activate());
  // A second engine plays the next run. It is offline and neither fetches nor activates, so
  // "1.0.9" can only come from the kept file, and must be there as soon as configure returns.
  Engine next;
  Settings offline = settings;
  offline.offline = true;
  service(next).configure(offline);
  EXPECT_EQ(service(next).get_string("check_version"), "1.0.9");

  // A damaged file is ignored with a warning, not trusted.
  Engine damaged;
  // Overwrites the file the first engine kept, since the name and folder are the same. With no
  // defaults set, the version then reads as empty.
  dir.write("kept.json", "{oops");
  service(damaged).configure(offline);
  EXPECT_EQ(service(damaged).get_string("check_version"), "");
}

// Headless runs: completions land at the same virtual time in every run.
TEST_F(RemoteServiceTest, LockstepCompletionsLandAtFixedTimes) {
  settings.lockstep = true;
  settings.source = dir.write("config.json", "{}").string();
  svc().configure(settings);
  std::vector<double> at;
  svc().check_dependencies([&](DependencyStatus s) {
    EXPECT_EQ(s, DependencyStatus::available);
    at.push_back(engine.time().real_time);
    svc().fetch(0, [&] { at.push_back(engine.time().real_time); });
  });
  // No real sleep is needed here: in lockstep the answers depend only on frames. The fetch starts
  // inside the first callback, so its 0.1 s count from there and it lands at 0.2 s. The tolerance
  // of half a frame, about 0.008 s, pins each answer to a single frame.
  engine.run_for(0.5);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0], 0.1, kFrame / 2);
  EXPECT_NEAR(at[1], 0.2, kFrame / 2);
}

}  // namespace
}  // namespace td::remote
