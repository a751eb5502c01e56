// The game run headless against a remote configuration served on 127.0.0.1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/game_test_support.h"
#include "remote/remote_test_support.h"

namespace game::test {
namespace {

using nlohmann::json;

// Runs the built game as a separate process and judges it only by its exit code and the trace it
// leaves. A small script dumps the advert manager at 3 seconds and quits at 4, and the trace file
// is then read back into the same collector that the in-process tests use. The test makes one run
// against a live local server and one after that server has stopped.
struct GameRun {
  int exit_code = -1;
  Events trace;
};

// The script is written through a temporary stream, which closes at the end of that statement,
// before the game starts. An exit code of -1 means the process did not end normally, such as by a
// signal.
GameRun run_game(const td::remote::test::Scratch& dir, const std::string& remote_config) {
  std::ofstream(dir / "script.txt") << "at 3 dump AdmobAdManager\nat 4 quit\n";
  std::string cmd = std::string("'") + TD_TOWNDRIVE_EXE + "' --headless --app-version 1.0.5" +
                    " --script '" + (dir / "script.txt").string() + "' --trace '" +
                    (dir / "trace.jsonl").string() + "' --data-dir '" + (dir / "data").string() +
                    "' --remote-config '" + remote_config + "' >/dev/null 2>&1 </dev/null";
  GameRun r;
  int status = std::system(cmd.c_str());
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(dir / "trace.jsonl");
  for (std::string line; std::getline(in, line);) r.trace.write(json::parse(line));
  return r;
}

bool panel_shown(const Events& trace) {
  for (const auto& e : trace.of("active"))
    if (e["path"] == "AdmobAdManager/UpdatePanel" && e["value"] == true) return true;
  return false;
}

// Looks at switch 0, the one for all adverts, in the first dump. Without a dump the answer is
// false, and nothing is indexed.
bool all_ads_off(const Events& trace) {
  auto dumps = trace.of("dump");
  return !dumps.empty() && dumps[0]["fields"]["_BoleanValues"][0]["value"] == true;
}

TEST(AdHeadlessRun, NewerVersionOnTheServerShowsTheUpdatePanelAndStopsOffline) {
  td::remote::test::Scratch dir;
  // The game is started as version 1.0.5, so 1.0.6 counts as newer.
  td::remote::test::LocalServer server(R"({"check_version": "1.0.6", "ads_all_off": true})");
  GameRun online = run_game(dir, server.url());
  ASSERT_EQ(online.exit_code, 0);
  EXPECT_TRUE(panel_shown(online.trace));
  bool frozen = false;
  for (const auto& e : online.trace.of("timescale")) frozen |= e["value"] == 0;
  EXPECT_TRUE(frozen);
  EXPECT_TRUE(all_ads_off(online.trace)) << "the served switch is in force";
  EXPECT_TRUE(online.trace.errors().empty());

  // The same run with the server gone: defaults, no panel. (A fresh data folder, so the
  // values kept by the first run do not count.)
  std::string url = server.url();
  // The address was copied first, so the second run asks the same one, now unanswered, and the
  // expected error can quote it.
  server.stop();
  td::remote::test::Scratch dir2;
  GameRun offline = run_game(dir2, url);
  ASSERT_EQ(offline.exit_code, 0);
  EXPECT_FALSE(panel_shown(offline.trace));
  EXPECT_FALSE(all_ads_off(offline.trace));
  auto errors = offline.trace.errors();
  // Two errors in a fixed order: the platform's failed fetch, then the game's own report of it.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("remote configuration: fetch from '" + url + "' failed"),
            std::string::npos)
      << errors[0];
  EXPECT_EQ(errors[1], "FetchComplete was unsuccessful\nLastFetchStatus: Failure");
}

}  // namespace
}  // namespace game::test
