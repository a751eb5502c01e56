// Another process holding the progress file's write lock while a level is completed: the game
// plays on and the unlock and the cash are in the file once it has closed.
#include <sqlite3.h>

#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "platform/store/store.h"

namespace app::test {
namespace {

TEST(StoreLock, LevelCompletedUnderAnotherProcessLockIsSaved) {
  TempDir dir;
  const std::filesystem::path data = dir / "data";
  const std::filesystem::path file = data / "progress.db";
  td::Store::open(file)->set_int("TotalCash", 500);

  std::promise<void> locked;
  std::thread holder([&] {
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    const int rc = sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    locked.set_value();
    if (rc == SQLITE_OK) std::this_thread::sleep_for(std::chrono::seconds(1));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  });
  locked.get_future().wait();
  const auto script = dir.write("play.txt", "at 1 call GamePlay.Game_Completed\nat 2 quit\n");
  const RunResult run = run_towndrive({"--headless", "--scene", "GM_PLay", "--level", "1",
                                       "--script", script.string(), "--trace",
                                       (dir / "trace.jsonl").string(), "--data-dir", data});
  holder.join();

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("keeping the changes in memory"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("works again"), std::string::npos) << run.err;
  auto store = td::Store::open(file);
  EXPECT_EQ(store->get_int("UnlockLevel_1"), 1);
  EXPECT_EQ(store->get_int("TotalCash"), 1500);
}

}  // namespace
}  // namespace app::test
