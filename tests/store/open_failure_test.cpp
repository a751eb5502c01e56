// When the file cannot be used at all, or a write fails mid-run, the game keeps going in memory.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/write_failures.h"
#include "store_test_support.h"

namespace td::store_test {
namespace {

class StoreFallback : public StoreTest {};

TEST_F(StoreFallback, InMemoryStoreHasNoFile) {
  auto store = Store::in_memory();
  EXPECT_TRUE(store->path().empty());
  store->set_int("x", 3);
  EXPECT_EQ(store->get_int("x"), 3);
  EXPECT_EQ(lines_.size(), 0u);
}

TEST_F(StoreFallback, UnusablePathFallsBackToMemoryWithOneError) {
  struct Case {
    const char* name;
    std::function<std::filesystem::path(const std::filesystem::path& dir)> make;
  };
  const std::vector<Case> cases = {
      {"folder is a file",
       [](const auto& dir) {
         write_file(dir / "plain", "x");
         return dir / "plain" / "progress.db";
       }},
      {"empty name", [](const auto&) { return std::filesystem::path(); }},
      {"path is a folder",
       [](const auto& dir) {
         std::filesystem::create_directories(dir / "folder.db");
         return dir / "folder.db";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_log();
    const std::filesystem::path path = c.make(dir_);
    auto store = Store::open(path);
    EXPECT_TRUE(store->path().empty());
    EXPECT_EQ(logged(LogLevel::error), 1) << messages(LogLevel::error);
    EXPECT_EQ(logged(LogLevel::warning), 0) << messages(LogLevel::warning);
    EXPECT_NE(messages(LogLevel::error).find("'" + path.string() + "'"), std::string::npos);
    store->set_string("name", "kept for this run");
    EXPECT_EQ(store->get_string("name"), "kept for this run");
  }
  // Neither was taken for damage and moved.
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "plain"));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder.db"));
}

TEST_F(StoreFallback, LockedFileIsLeftAlone) {
  {
    auto store = Store::open(file());
    store->set_int("coins", 10);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // In WAL mode only an exclusive locking mode keeps readers out.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);

  auto store = Store::open(file());
  EXPECT_EQ(logged(LogLevel::error), 1) << messages(LogLevel::error);
  EXPECT_EQ(logged(LogLevel::warning), 0) << messages(LogLevel::warning);
  EXPECT_TRUE(store->path().empty());

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(Store::open(file())->get_int("coins"), 10);
}

class StoreWriteFailure : public StoreTest {};

TEST_F(StoreWriteFailure, FailedWritesStayReadableAndLogOnce) {
  auto store = Store::open(file());
  store->set_int("saved", 1);

  // Another connection holding the write lock makes every save fail with SQLITE_BUSY.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::vector<std::string> heard;
  store->set_observer([&](const std::string& key, const nlohmann::json&) { heard.push_back(key); });
  store->set_int("coins", 5);
  store->set_float("volume", 0.5f);
  store->set_string("name", "Ada");
  EXPECT_EQ(logged(LogLevel::error), 1) << messages(LogLevel::error);
  EXPECT_NE(messages(LogLevel::error).find("'coins'"), std::string::npos);
  EXPECT_EQ(store->get_int("coins"), 5);
  EXPECT_EQ(store->get_float("volume", 0.0f), 0.5f);
  EXPECT_EQ(store->get_string("name"), "Ada");
  EXPECT_EQ(heard, (std::vector<std::string>{"coins", "volume", "name"}));

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->set_int("later", 7);
  store.reset();
  auto reopened = Store::open(file());
  EXPECT_EQ(reopened->get_int("saved"), 1);
  EXPECT_EQ(reopened->get_int("later"), 7);
  EXPECT_EQ(logged(LogLevel::error), 1);
}

TEST_F(StoreWriteFailure, OneErrorPerKindOfFailure) {
  struct Case {
    const char* name;
    std::vector<int> codes;
    int logged;
  };
  const std::vector<Case> cases = {
      {"one failure", {SQLITE_FULL}, 1},
      {"same failure repeated", {SQLITE_FULL, SQLITE_FULL, SQLITE_FULL}, 1},
      {"two kinds interleaved", {SQLITE_FULL, SQLITE_IOERR, SQLITE_FULL, SQLITE_IOERR}, 2},
      {"extended codes share their kind",
       {SQLITE_IOERR_WRITE, SQLITE_IOERR_FSYNC, SQLITE_IOERR},
       1},
      {"three kinds", {SQLITE_BUSY, SQLITE_READONLY, SQLITE_READONLY_DBMOVED, SQLITE_FULL}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_log();
    kv::WriteFailures failures;
    for (int code : c.codes) failures.report(file(), "key", code, sqlite3_errstr(code));
    EXPECT_EQ(logged(LogLevel::error), c.logged) << messages(LogLevel::error);
  }
}

// Exit codes of the disk-full child; anything else means it died some other way.
enum DiskFullResult : int { kOk = 0, kNoError = 10, kManyErrors, kLostValue };

TEST_F(StoreWriteFailure, FullDiskKeepsTheRunGoing) {
  const std::filesystem::path path = file();
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The file size limit stands in for a full disk; writes past it fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    int errors = 0;
    set_log_sink([&](LogLevel level, std::string_view) { errors += level == LogLevel::error; });
    auto store = Store::open(path);
    store->set_int("first", 1);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string payload(4096, 'p');
    for (int i = 0; i < 64; ++i) store->set_string("entry." + std::to_string(i), payload);
    int result = errors == 0 ? kNoError : errors > 1 ? kManyErrors : kOk;
    for (int i = 0; i < 64 && result == kOk; ++i) {
      if (store->get_string("entry." + std::to_string(i)) != payload) result = kLostValue;
    }
    _exit(result);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "child died with signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), kOk);
}

}  // namespace
}  // namespace td::store_test
