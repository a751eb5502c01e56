// The whole game killed at random moments while it saves progress, many times over one data
// folder: after each kill every save the trace reported is in the file, and the file opens
// without complaint.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "platform/store/store.h"

namespace app::test {
namespace {

constexpr int kCompletions = 3000;  // each pays 1000 into TotalCash
constexpr std::int32_t kPay = 1000;

// Starts the game; returns its pid.
pid_t start_game(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  static std::string exe = TD_TOWNDRIVE_EXE;
  argv.push_back(exe.data());
  std::vector<std::string> owned = args;
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stderr);
    freopen("/dev/null", "w", stdout);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// The last value each key was saved with, by the trace. A kill may cut the last line short.
std::map<std::string, std::int32_t> traced_saves(const std::filesystem::path& trace) {
  std::map<std::string, std::int32_t> last;
  std::istringstream in(read_file(trace));
  std::string line;
  while (std::getline(in, line)) {
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_discarded()) {
      EXPECT_TRUE(in.peek() == EOF) << "a cut line before the end: " << line;
      continue;
    }
    if (event.value("ev", "") == "store") last[event["key"]] = event["value"].get<std::int32_t>();
  }
  return last;
}

TEST(StoreKill, GameKilledWhileSavingKeepsEverySaveItReported) {
  TempDir dir;
  std::string script;
  for (int i = 1; i <= kCompletions; ++i) {
    script += "at " + std::to_string(i * 0.01) + " call GamePlay.Game_Completed\n";
  }
  const auto script_file = dir.write("play.txt", script);
  const std::filesystem::path data = dir / "data";
  auto args = [&](const std::filesystem::path& trace) {
    return std::vector<std::string>{
        "--headless",         "--scene", "GM_PLay",      "--level",    "1",          "--script",
        script_file.string(), "--trace", trace.string(), "--data-dir", data.string()};
  };

  // A whole run on a scratch folder sets how long the kills may wait.
  const auto begin = std::chrono::steady_clock::now();
  const pid_t whole = start_game(args(dir / "whole.jsonl"));
  int status = 0;
  ASSERT_EQ(waitpid(whole, &status, 0), whole);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const auto full_run = std::chrono::steady_clock::now() - begin;
  std::filesystem::remove_all(data);

  constexpr int kKills = 40;
  std::mt19937 random(20261224);
  std::uniform_int_distribution<std::int64_t> delay_us(
      0, std::chrono::duration_cast<std::chrono::microseconds>(full_run).count());
  int killed_saving = 0;  // kills that came after the first save of their run
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::int32_t before = 0;
    {
      LogCapture log;
      before = td::Store::open(data / "progress.db")->get_int("TotalCash");
      EXPECT_TRUE(log.lines.empty()) << log.all();
    }
    const std::filesystem::path trace = dir / ("round" + std::to_string(round) + ".jsonl");
    const pid_t game = start_game(args(trace));
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    kill(game, SIGKILL);
    ASSERT_EQ(waitpid(game, &status, 0), game);

    const auto saves = traced_saves(trace);
    killed_saving += saves.empty() ? 0 : 1;
    LogCapture log;
    auto store = td::Store::open(data / "progress.db");
    EXPECT_TRUE(log.lines.empty()) << log.all();
    for (const auto& [key, value] : saves) {
      const std::int32_t in_file = store->get_int(key, -1);
      // A kill between a save and its trace line leaves the file one payment ahead.
      if (key == "TotalCash") {
        EXPECT_TRUE(in_file == value || in_file == value + kPay) << in_file << " vs " << value;
        EXPECT_GT(value, before);
      } else {
        EXPECT_EQ(in_file, value) << key;
      }
    }
  }
  EXPECT_GE(killed_saving, kKills / 2) << "most kills should land while the game saves";
  std::cout << "[ kills    ] " << kKills << " kills, " << killed_saving
            << " while saving; nothing reported was lost\n";
}

}  // namespace
}  // namespace app::test
