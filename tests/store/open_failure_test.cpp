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

#include "store_test_support.h"

namespace td::store_test {
namespace {

class StoreFallback : public StoreTest {};

TEST_F(StoreFallback, InMemoryStoreHasNoFile) {
  auto store = Store::in_memory();
  // An empty path marks a store without a file; the tests below use it to recognise the fallback.
  EXPECT_TRUE(store->path().empty());
  store->set_int("x", 3);
  EXPECT_EQ(store->get_int("x"), 3);
  EXPECT_EQ(lines_.size(), 0u);
}

TEST_F(StoreFallback, UnusablePathFallsBackToMemoryWithOneError) {
  struct Case {
    const char* name;
    // Sets up the obstacle inside the given folder and returns the path to open.
    std::function<std::filesystem::path(const std::filesystem::path& dir)> make;
  };
  const std::vector<Case> cases = {
      {"folder is a file",
       [](const auto& dir) {
         // A regular file stands where the parent folder should be, so the folder cannot be
         // created either.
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
    // Clearing per case makes the count of one error apply to this open alone.
    clear_log();
    const std::filesystem::path path = c.make(dir_);
    auto store = Store::open(path);
    EXPECT_TRUE(store->path().empty());
    EXPECT_EQ(logged(LogLevel::error), 1) << messages(LogLevel::error);
    EXPECT_EQ(logged(LogLevel::warning), 0) << messages(LogLevel::warning);
    // The path is looked for within quotes, so the check means something for the empty path too.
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
    // This store must be closed before the other connection can take its exclusive lock.
    auto store = Store::open(file());
    store->set_int("coins", 10);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // In WAL mode only an exclusive locking mode keeps readers out.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);

  // A busy file is not a damaged one: the open reports an error, not the warning used for damage,
  // and falls back to memory.
  auto store = Store::open(file());
  EXPECT_EQ(logged(LogLevel::error), 1) << messages(LogLevel::error);
  EXPECT_EQ(logged(LogLevel::warning), 0) << messages(LogLevel::warning);
  EXPECT_TRUE(store->path().empty());

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  // In exclusive locking mode the lock outlives the transaction, so the rollback alone would not
  // free the file; closing the connection does.
  sqlite3_close(other);
  // Finding 10 shows the file stayed in place with its contents.
  EXPECT_EQ(Store::open(file())->get_int("coins"), 10);
}

}  // namespace
}  // namespace td::store_test
