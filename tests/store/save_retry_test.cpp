// Saves that fail (a lock held by another process, a full disk, a file that can only be read)
// lose nothing: the values stay readable and reach the file once it takes them again.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fault_vfs.h"
#include "platform/core/engine.h"
#include "platform/store/save_retry.h"
#include "platform/store/store_service.h"
#include "store_test_support.h"

namespace td::store_test {
namespace {

using namespace std::chrono_literals;
using Clock = Store::Clock;

// A second connection holding the write lock, as another process saving would.
class WriteLock {
 public:
  // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
  // write. In WAL mode other connections can still read.
  explicit WriteLock(const std::filesystem::path& file, const char* sql = "BEGIN IMMEDIATE") {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }
  ~WriteLock() { release(); }
  // May be called more than once: db_ is null after the first call, so the destructor does nothing
  // after an explicit release.
  void release() {
    if (db_ == nullptr) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// What the file holds for `key`, read past the store: the ival or tval column as text.
std::optional<std::string> in_file(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<std::string> out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* row = nullptr;
    // coalesce picks the text if there is one and otherwise the integer, which SQLite converts
    // when read as text, so a stored 5 comes back as "5". Without a matching row the result is
    // nullopt.
    if (sqlite3_prepare_v2(db, "SELECT coalesce(tval, ival) FROM kv WHERE key = ?1", -1, &row,
                           nullptr) == SQLITE_OK) {
      // The length is passed along, so the key is not cut at a zero byte, and SQLITE_TRANSIENT has
      // SQLite take its own copy.
      sqlite3_bind_text(row, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(row) == SQLITE_ROW) {
        out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
      }
    }
    sqlite3_finalize(row);
  }
  // SQLite usually hands out a connection even when opening fails, so it is closed on both paths.
  sqlite3_close(db);
  return out;
}

// Runs `body` in a forked child and returns its exit code; -1 when it died of a signal.
int in_child(const std::function<int()>& body) {
  const pid_t child = fork();
  // The body's locals, such as a store, are destroyed when it returns, before _exit. _exit then
  // skips the exit handlers and static destructors copied from the test process.
  if (child == 0) _exit(body());
  int status = 0;
  // -2 means the child could not be started or waited for, which keeps it apart from a death by
  // signal.
  if (child == -1 || waitpid(child, &status, 0) != child) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class StoreSaveRetry : public StoreTest {};

TEST_F(StoreSaveRetry, BackOffDoublesUpToItsLongestAndResetsOnSuccess) {
  struct Step {
    const char* what;
    std::chrono::milliseconds at;
    bool succeeds;
    bool logs;                           // first failure, or the recovery
    std::chrono::milliseconds next_due;  // when failing afterwards
  };
  // The delay is next_due minus at: 100, 200, 400, 800 and 1600 ms, then 2000 where doubling would
  // give 3200. A failure at 5200, before the 7100 it was due, still counts its delay from its own
  // time and gives 7200. After the success the delay is back at 100.
  const std::vector<Step> steps = {
      {"first failure", 0ms, false, true, 100ms},
      {"second", 100ms, false, false, 300ms},
      {"third", 300ms, false, false, 700ms},
      {"fourth", 700ms, false, false, 1500ms},
      {"fifth", 1500ms, false, false, 3100ms},
      {"capped", 3100ms, false, false, 5100ms},
      {"still capped", 5100ms, false, false, 7100ms},
      {"a failure before due still pushes on", 5200ms, false, false, 7200ms},
      {"recovers", 7200ms, true, true, 0ms},
      {"again from the shortest", 9000ms, false, true, 9100ms},
  };
  kv::SaveRetry retry;
  // Times are offsets from one starting point handed to SaveRetry, so the test never sleeps.
  const Clock::time_point t0 = Clock::now();
  EXPECT_FALSE(retry.due(t0 + 1h)) << "nothing to retry before a failure";
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const Clock::time_point now = t0 + step.at;
    // Both calls return whether this outcome deserves a log line, which is true for the first
    // failure of a run and for the recovery that ends it.
    EXPECT_EQ(step.succeeds ? retry.succeeded() : retry.failed(now), step.logs);
    EXPECT_EQ(retry.failing(), !step.succeeds);
    if (step.succeeds) continue;
    // One millisecond early is not due and the exact time is, which pins down the boundary.
    EXPECT_FALSE(retry.due(t0 + step.next_due - 1ms));
    EXPECT_TRUE(retry.due(t0 + step.next_due));
  }
}

// Each way a kept-back save gets its chance once the lock is gone.
TEST_F(StoreSaveRetry, LockedWritesAreKeptAndSavedWhenTheLockGoes) {
  struct Case {
    const char* name;
    // Called after the lock is released; it must leave nothing unsaved.
    std::function<void(Store&)> chance;
  };
  const std::vector<Case> cases = {
      {"the next write", [](Store& s) { s.set_int("later", 7); }},
      {"the back-off",
       [](Store& s) {
         s.retry_due(Clock::now());
         EXPECT_EQ(s.unsaved(), 3u) << "retried before the back-off ran out";
         // The test has already forced a failed retry at a time kLongestRetry ahead, and the next
         // one may be due up to kLongestRetry after that, hence twice the longest delay.
         s.retry_due(Clock::now() + 2 * kv::SaveRetry::kLongestRetry);
       }},
      {"closing", [](Store& s) { EXPECT_TRUE(s.flush(0ms)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_log();
    // Each case gets its own folder, so rows saved by one cannot satisfy the checks of another.
    std::filesystem::remove_all(dir_ / c.name);
    const std::filesystem::path path = dir_ / c.name / "progress.db";
    auto store = Store::open(path);
    // Saved before the lock is taken, so it must be in the file whatever happens to the later
    // values.
    store->set_int("saved", 1);
    std::vector<std::string> heard;
    // Observers hear a change when it is set, not when it is saved, so the three keys arrive once
    // each and in order even under the lock.
    store->set_observer(
        [&](const std::string& key, const nlohmann::json&) { heard.push_back(key); });

    WriteLock lock(path);
    store->set_int("coins", 5);
    store->set_float("volume", 0.5f);
    store->set_string("name", "Ada");
    store->retry_due(Clock::now() + kv::SaveRetry::kLongestRetry);  // due, but still locked
    EXPECT_EQ(store->unsaved(), 3u);
    EXPECT_EQ(store->get_int("coins"), 5);
    EXPECT_EQ(store->get_float("volume", 0.0f), 0.5f);
    EXPECT_EQ(store->get_string("name"), "Ada");
    EXPECT_EQ(heard, (std::vector<std::string>{"coins", "volume", "name"}));
    // The whole run of failures yields one warning, however many attempts it contains.
    EXPECT_EQ(logged(LogLevel::warning), 1) << messages(LogLevel::warning);
    EXPECT_NE(messages(LogLevel::warning).find("'" + path.string() + "'"), std::string::npos);
    // The write lock does not keep readers out, so this can confirm that nothing has reached the
    // file yet.
    EXPECT_EQ(in_file(path, "coins"), std::nullopt);

    lock.release();
    c.chance(*store);
    // In the first case the write of "later" has to carry the three kept values with it.
    EXPECT_EQ(store->unsaved(), 0u);
    EXPECT_EQ(logged(LogLevel::info), 1) << messages(LogLevel::info);
    EXPECT_EQ(logged(LogLevel::warning), 1);
    EXPECT_EQ(logged(LogLevel::error), 0) << messages(LogLevel::error);
    EXPECT_EQ(in_file(path, "saved"), "1");
    EXPECT_EQ(in_file(path, "coins"), "5");
    EXPECT_EQ(in_file(path, "name"), "Ada");
    // Closes the store first, so the volume below is read from the file and not from memory.
    store.reset();
    EXPECT_EQ(Store::open(path)->get_float("volume", 0.0f), 0.5f);
  }
}

TEST_F(StoreSaveRetry, EngineFramesGiveKeptSavesTheirChance) {
  Engine engine;
  Store& store = install_store(engine, Store::open(file()));
  WriteLock lock(file());
  store.set_int("coins", 5);
  // Comes right after the failed save, while the lock is still held, so the value must stay kept
  // back.
  engine.frame(1.0 / 60.0);
  EXPECT_EQ(store.unsaved(), 1u);
  lock.release();
  // Frames go by the real clock, so the test has to wait out the first delay, with 20 ms to spare.
  std::this_thread::sleep_for(kv::SaveRetry::kFirstRetry + 20ms);
  engine.frame(1.0 / 60.0);
  EXPECT_EQ(store.unsaved(), 0u);
  EXPECT_EQ(in_file(file(), "coins"), "5");
}

TEST_F(StoreSaveRetry, LockThatOutlastsTheCloseWaitNamesWhatIsUnsaved) {
  auto store = Store::open(file());
  WriteLock lock(file());
  store->set_int("coins", 5);
  store->set_string("name", "Ada");
  // The flush gives up after 50 ms and returns false; its single error has to give the number of
  // changes, their keys and SQLite's reason.
  EXPECT_FALSE(store->flush(50ms));
  EXPECT_EQ(logged(LogLevel::error), 1);
  const std::string error = messages(LogLevel::error);
  for (const char* named : {"2 change(s)", "'coins'", "'name'", "locked"}) {
    EXPECT_NE(error.find(named), std::string::npos) << named << " in " << error;
  }
  // Lets go of the lock before the store is destroyed, so closing is not held up by it.
  lock.release();
}

TEST_F(StoreSaveRetry, ShortLockAtOpenIsWaitedOut) {
  Store::open(file())->set_int("coins", 10);
  // The child sends one byte once it has the lock, and the parent's read blocks until then, so the
  // open below really meets a locked file.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_NE(holder, -1);
  if (holder == 0) {
    // In WAL mode only an exclusive locking mode keeps readers out.
    WriteLock lock(file(), "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
    char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) _exit(1);
    // A quarter of the time an open is willing to wait, which leaves a wide margin for slow
    // machines.
    std::this_thread::sleep_for(Store::kOpenWait / 4);
    // _exit runs no destructors, so the lock has to be released by hand.
    lock.release();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  auto store = Store::open(file());
  EXPECT_EQ(store->path(), file());
  EXPECT_EQ(store->get_int("coins"), 10);
  store->set_int("coins", 11);
  EXPECT_EQ(store->unsaved(), 0u);
  EXPECT_EQ(lines_.size(), 0u) << messages(LogLevel::warning) << messages(LogLevel::error);
  int status = 0;
  waitpid(holder, &status, 0);
  close(ready[0]);
  close(ready[1]);
}

// Writes failing below SQLite, as a worn card or a full disk does: nothing is lost, and the file
// the failed transactions were cut short in opens cleanly.
TEST_F(StoreSaveRetry, FailingDiskWritesAreKeptAndTheFileStaysSound) {
  struct Case {
    const char* name;
    int code;
    const char* detail;  // in the warning
  };
  const std::vector<Case> cases = {
      {"I/O error", SQLITE_IOERR_WRITE, "disk I/O error"},
      {"disk full", SQLITE_FULL, "database or disk is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_log();
    std::filesystem::remove_all(dir_ / c.name);
    const std::filesystem::path path = dir_ / c.name / "progress.db";
    {
      // Must come before the open, because a connection takes the default VFS at that moment.
      // Being declared first, it is also destroyed after the store.
      FaultVfs vfs;
      auto store = Store::open(path);
      store->set_int("saved", 1);
      store->set_string("name", std::string(5000, 'n'));  // spans pages
      vfs.fail_writes(c.code);
      // Twenty writes to one key leave one unsaved entry holding the last value, 19. Together with
      // "name" that makes the two expected below.
      for (int i = 0; i < 20; ++i) store->set_int("coins", i);
      store->set_string("name", std::string(9000, 'm'));
      store->retry_due(Clock::now() + 1h);
      // Shows that the failures really came from the VFS and not from some other cause.
      EXPECT_GT(vfs.failed_writes(), 0);
      EXPECT_EQ(store->unsaved(), 2u);
      EXPECT_EQ(store->get_int("coins"), 19);
      EXPECT_EQ(logged(LogLevel::warning), 1) << messages(LogLevel::warning);
      EXPECT_NE(messages(LogLevel::warning).find(c.detail), std::string::npos)
          << messages(LogLevel::warning);
      vfs.heal();
      // This write goes through, and the kept values must reach the file along with it.
      store->set_int("later", 7);
      EXPECT_EQ(store->unsaved(), 0u);
      EXPECT_EQ(logged(LogLevel::info), 1) << messages(LogLevel::info);
    }
    // Opened after FaultVfs is gone, so the file is read through the ordinary VFS.
    auto store = Store::open(path);
    EXPECT_EQ(store->get_int("saved"), 1);
    EXPECT_EQ(store->get_int("coins"), 19);
    EXPECT_EQ(store->get_int("later"), 7);
    EXPECT_EQ(store->get_string("name"), std::string(9000, 'm'));
    // The log still holds the warning from the failing writes; a second one would mean the
    // reopened file was set aside.
    EXPECT_EQ(logged(LogLevel::warning), 1) << "reopening found it damaged";
    EXPECT_EQ(logged(LogLevel::error), 0) << messages(LogLevel::error);
  }
}

// Another process saving while the game starts: progress loads, and the first changes wait.
TEST_F(StoreSaveRetry, WriteLockAtOpenStillLoadsTheProgress) {
  Store::open(file())->set_int("coins", 10);
  // This lock stops writers but not readers, so the open can load the file, where an exclusive
  // lock would send it to memory.
  WriteLock lock(file());
  auto store = Store::open(file());
  EXPECT_EQ(store->path(), file());
  EXPECT_EQ(store->get_int("coins"), 10);
  store->set_int("coins", 11);
  EXPECT_EQ(store->unsaved(), 1u);
  lock.release();
  // With no time to wait, the flush has to succeed without the lock being in its way.
  EXPECT_TRUE(store->flush(0ms));
  EXPECT_EQ(in_file(file(), "coins"), "11");
  EXPECT_EQ(logged(LogLevel::error), 0) << messages(LogLevel::error);
}

// Exit codes of the children below; anything else means they died some other way.
enum ChildResult : int { kOk = 0, kNoWarning = 10, kTooManyLines, kLostValue, kNotSaved, kNoFile };

TEST_F(StoreSaveRetry, FullDiskKeepsEverythingUntilThereIsRoomAgain) {
  const std::filesystem::path path = file();
  constexpr int kEntries = 64;
  // 64 entries of 4096 bytes make 262144 bytes, four times the 64 KiB limit set below, so they
  // cannot all be saved.
  const std::string payload(4096, 'p');
  // The size limit, the signal setting and the log sink belong to the whole process, so they are
  // changed in a child and leave the other tests alone.
  const int result = in_child([&] {
    // A file size limit stands in for a full disk: writes past it fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<LogLevel> levels;
    set_log_sink([&](LogLevel level, std::string_view) { levels.push_back(level); });
    auto store = Store::open(path);
    store->set_int("first", 1);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t roomy = limit.rlim_cur;
    // Only the soft limit is lowered, so the process may raise it again later without special
    // rights.
    limit.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    for (int i = 0; i < kEntries; ++i) store->set_string("entry." + std::to_string(i), payload);
    if (levels != std::vector<LogLevel>{LogLevel::warning}) {
      return levels.empty() ? kNoWarning : kTooManyLines;
    }
    for (int i = 0; i < kEntries; ++i) {
      if (store->get_string("entry." + std::to_string(i)) != payload) return kLostValue;
    }
    // If nothing is waiting, the limit never took effect and the rest would prove nothing.
    if (store->unsaved() == 0) return kNoWarning;
    limit.rlim_cur = roomy;
    setrlimit(RLIMIT_FSIZE, &limit);
    // A retry is due at most kLongestRetry after the last failure, so this time is past it without
    // sleeping.
    store->retry_due(Clock::now() + kv::SaveRetry::kLongestRetry);
    if (store->unsaved() != 0) return kNotSaved;
    if (levels != std::vector<LogLevel>{LogLevel::warning, LogLevel::info}) return kTooManyLines;
    return kOk;
  });
  ASSERT_EQ(result, kOk);
  // The child closed its store when the body returned, so the parent reads only what reached the
  // file.
  auto store = Store::open(path);
  EXPECT_EQ(store->get_int("first"), 1);
  for (int i = 0; i < kEntries; ++i) {
    EXPECT_EQ(store->get_string("entry." + std::to_string(i)), payload) << i;
  }
  EXPECT_EQ(lines_.size(), 0u) << messages(LogLevel::warning) << messages(LogLevel::error);
}

TEST_F(StoreSaveRetry, ReadOnlyFileIsPlayedOnAndLeftAsItWas) {
  {
    auto store = Store::open(file());
    store->set_int("coins", 10);
    store->set_string("name", "Ada");
  }
  // A leftover log would mean that some values are not yet in the main file, which is about to
  // become read-only.
  ASSERT_FALSE(std::filesystem::exists(file().string() + "-wal")) << "closed uncleanly";
  chmod(file().c_str(), 0444);
  // The folder is closed to writing too, because SQLite would otherwise create its sidecar files
  // there.
  chmod(dir_.c_str(), 0555);
  const std::filesystem::path path = file();
  const int result = in_child([&] {
    // Root writes through any permission bits; a plain user does not.
    if (getuid() == 0 && setuid(65534) != 0) return kNoFile;
    std::vector<std::pair<LogLevel, std::string>> lines;
    set_log_sink([&](LogLevel level, std::string_view m) { lines.emplace_back(level, m); });
    {
      auto store = Store::open(path);
      // A fallback to memory would have an empty path, so this requires the file itself to be in
      // use.
      if (store->path() != path) return kNoFile;
      // The warning has to come from the open itself, before anything is set.
      if (lines.size() != 1 || lines[0].first != LogLevel::warning ||
          lines[0].second.find("can only be read") == std::string::npos) {
        return kNoWarning;
      }
      if (store->get_int("coins") != 10 || store->get_string("name") != "Ada") return kLostValue;
      store->set_int("coins", 20);
      store->set_int("new", 1);
      // An hour ahead is past any delay; this attempt fails as well and must not add a log line.
      store->retry_due(Clock::now() + 1h);
      if (store->get_int("coins") != 20 || store->get_int("new") != 1) return kLostValue;
      if (lines.size() != 1) return kTooManyLines;
    }
    // Closing says what could not be kept.
    if (lines.size() != 2 || lines[1].first != LogLevel::error ||
        lines[1].second.find("'new'") == std::string::npos) {
      return kTooManyLines;
    }
    return kOk;
  });
  // Restored before the result is checked, so a failure does not leave behind a folder that cannot
  // be cleaned up.
  chmod(dir_.c_str(), 0755);
  chmod(file().c_str(), 0644);
  EXPECT_EQ(result, kOk);
  EXPECT_EQ(in_file(file(), "coins"), "10");
  EXPECT_EQ(in_file(file(), "new"), std::nullopt);
}

TEST_F(StoreSaveRetry, TwoProcessesCreatingAFreshStoreBothUseTheFile) {
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // A new folder each round means that neither process finds a folder or file made earlier.
    const std::filesystem::path path = dir_ / ("race" + std::to_string(round)) / "progress.db";
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int who = 0; who < 2; ++who) {
      const pid_t child = fork();
      ASSERT_NE(child, -1);
      if (child == 0) {
        // A read sees the end of the pipe only when all copies of the write end are closed, so
        // each child must drop its own.
        close(start[1]);
        char byte;
        (void)!read(start[0], &byte, 1);  // returns 0 once the parent closes its end
        // The other's save may hold the lock at the moment of this one: that save is kept and
        // retried, which may log a warning and its recovery, but never an error.
        int errors = 0;
        set_log_sink([&](LogLevel level, std::string_view) { errors += level == LogLevel::error; });
        auto store = Store::open(path);
        if (store->path() != path) _exit(kNoFile);
        // The stored numbers are 1 and 2, never the 0 that get_int gives for a missing key.
        store->set_int("who." + std::to_string(who), who + 1);
        // _exit skips the store's destructor, so the save has to be finished here.
        if (!store->flush(Store::kCloseWait)) _exit(kNotSaved);
        _exit(errors == 0 ? kOk : kTooManyLines);
      }
      children.push_back(child);
    }
    close(start[0]);
    close(start[1]);  // both go at once
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kOk) << "status " << status;
    }
    auto store = Store::open(path);
    // Both values must be in one file, so neither process may have replaced or set aside the
    // database the other created.
    EXPECT_EQ(store->get_int("who.0"), 1);
    EXPECT_EQ(store->get_int("who.1"), 2);
  }
  // The children log to their own sinks, so this covers only the opens made by the parent.
  EXPECT_EQ(lines_.size(), 0u) << messages(LogLevel::warning) << messages(LogLevel::error);
}

}  // namespace
}  // namespace td::store_test
