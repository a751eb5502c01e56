// A damaged progress file is moved aside, reported once, and replaced by a working fresh store.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/damaged_file.h"
#include "store_test_support.h"

namespace td::store_test {
namespace {

// Goes through a plain SQLite connection, past the store, and accepts several statements separated
// by semicolons. A failed ASSERT here returns from this helper only, so callers have to check for
// failures themselves.
void run_sql(const std::filesystem::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
  // sqlite3_free ignores null, so the case without an error message needs no branch.
  sqlite3_free(error);
  EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

std::string random_bytes(std::size_t size) {
  // The fixed seed gives the same bytes on each run, so a failing case can be repeated.
  std::mt19937 random(1234);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// A healthy store with entries, closed (so the WAL is folded back into the file).
void make_store(const std::filesystem::path& path, int entries) {
  auto store = Store::open(path);
  for (int i = 0; i < entries; ++i) {
    // At 200 characters each, 200 entries hold 40000 bytes, well over the three 4096-byte pages
    // that CorruptPages asks for. The letter wraps after 26, so entry 27 is filled with 'b'.
    store->set_string("entry." + std::to_string(i),
                      std::string(200, static_cast<char>('a' + i % 26)));
  }
  // The row that later damage edits by key, and whose absence shows that nothing was carried over.
  store->set_int("before", 1);
}

// `name` becomes part of the test name, so it must be unique and use only characters gtest accepts
// there. `make` leaves the damaged file at the path it is given.
struct Damage {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

// The cases run from files that are no database, through databases with the wrong schema and rows
// with bad contents, to overwritten pages. HeaderOnly passes the length 16 because a string built
// from the bare literal would stop at its zero byte and hold 15.
const std::vector<Damage> kDamages = {
    {"RandomBytes", [](const auto& path) { write_file(path, random_bytes(8192)); }},
    {"OneByte", [](const auto& path) { write_file(path, "x"); }},
    {"Text", [](const auto& path) { write_file(path, "coins=100\nlevel=3\n"); }},
    {"HeaderOnly",
     [](const auto& path) { write_file(path, std::string("SQLite format 3\0", 16)); }},
    {"OtherDatabase",
     [](const auto& path) { run_sql(path, "CREATE TABLE scores (who TEXT, points INTEGER)"); }},
    {"KvTableOfOtherShape",
     [](const auto& path) {
       // This kv lacks the kind and ival columns that other cases update. Setting user_version
       // keeps it from being the default 0, which leaves the columns as the difference.
       run_sql(path, "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT); PRAGMA user_version = 1");
     }},
    {"TableMissing",
     [](const auto& path) {
       make_store(path, 1);
       // Dropping the table does not reset user_version, so the version number alone cannot reveal
       // this damage.
       run_sql(path, "DROP TABLE kv");
     }},
    {"NewerSchemaVersion",
     [](const auto& path) {
       make_store(path, 1);
       // The rows stay valid; the version number is the sole reason to refuse this file.
       run_sql(path, "PRAGMA user_version = 2");
     }},
    {"UnknownKind",
     [](const auto& path) {
       make_store(path, 1);
       // One of the two rows is changed, and that is enough to condemn the whole file.
       run_sql(path, "UPDATE kv SET kind = 7 WHERE key = 'before'");
     }},
    {"IntOutOfRange",
     [](const auto& path) {
       make_store(path, 1);
       // 1099511627776 is 2^40, which fits SQLite's 64-bit integers but not a 32-bit one.
       run_sql(path, "UPDATE kv SET ival = 1099511627776 WHERE key = 'before'");
     }},
    {"TextMissing",
     [](const auto& path) {
       make_store(path, 1);
       // The row was saved by set_int, so after this its kind no longer agrees with the column
       // that was filled.
       run_sql(path, "UPDATE kv SET kind = 2 WHERE key = 'before'");
     }},
    {"CorruptPages",
     [](const auto& path) {
       make_store(path, 200);
       std::string bytes = read_file(path);
       // The noise covers bytes 4096 to 12287, so the file must be longer than 12288 bytes for the
       // overwrite to keep its size and leave something behind it.
       ASSERT_GT(bytes.size(), 3 * 4096u);
       const std::string noise = random_bytes(2 * 4096);
       bytes.replace(4096, noise.size(), noise);  // page 1 (the header) stays intact
       write_file(path, bytes);
     }},
};

class DamagedFile : public StoreTest, public ::testing::WithParamInterface<Damage> {
 protected:
  // Sidecars are skipped, so the result counts set-aside databases: a copy ending in "-wal"
  // belongs to one and is not another.
  std::vector<std::filesystem::path> aside_files() const {
    std::vector<std::filesystem::path> found;
    for (const auto& item : std::filesystem::directory_iterator(dir_)) {
      const std::string name = item.path().filename().string();
      if (name.starts_with("progress.db.damaged-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm")) {
        found.push_back(item.path());
      }
    }
    return found;
  }
};

TEST_P(DamagedFile, IsSetAsideOnceAndReplaced) {
  GetParam().make(file());
  // A fatal assertion inside `make` ends only the lambda or helper it is in; without this check
  // the test would go on with a file that was never damaged.
  ASSERT_FALSE(HasFailure());
  const std::string damaged_bytes = read_file(file());
  // Some cases build their file with the store itself, so the log is emptied to count only what
  // the open below reports.
  clear_log();

  {
    auto store = Store::open(file());
    EXPECT_EQ(store->path(), file());
    EXPECT_EQ(logged(LogLevel::warning), 1) << messages(LogLevel::warning);
    EXPECT_EQ(logged(LogLevel::error), 0) << messages(LogLevel::error);

    const auto aside = aside_files();
    ASSERT_EQ(aside.size(), 1u);
    // The copy must match byte for byte, so the open may not alter the file before moving it.
    EXPECT_EQ(read_file(aside[0]), damaged_bytes);
    const std::string warning = messages(LogLevel::warning);
    EXPECT_NE(warning.find(file().string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(aside[0].string()), std::string::npos) << warning;

    EXPECT_EQ(store->get_int("before", -1), -1);  // nothing is salvaged from a damaged file
    store->set_int("after", 2);
  }

  auto reopened = Store::open(file());
  EXPECT_EQ(reopened->get_int("after"), 2);
  EXPECT_EQ(aside_files().size(), 1u);
  // The log was not cleared after the first open, so its one warning is the line counted here.
  EXPECT_EQ(lines_.size(), 1u) << "the reopen logs nothing";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Has no parameter, so its tests run once and not for each kind of damage.
class DamagedFileNaming : public StoreTest {};

TEST_F(DamagedFileNaming, SidecarsMoveWithTheFile) {
  write_file(file(), "not a database");
  std::filesystem::path wal = file();
  wal += "-wal";
  // Left in place, this log would lie next to the fresh database, to which it does not belong.
  write_file(wal, "stale log");

  auto store = Store::open(file());
  ASSERT_EQ(logged(LogLevel::warning), 1);
  store->set_int("fresh", 1);
  EXPECT_EQ(store->get_int("fresh"), 1);

  bool moved = false;
  for (const auto& item : std::filesystem::directory_iterator(dir_)) {
    const std::string name = item.path().filename().string();
    if (name.starts_with("progress.db.damaged-") && name.ends_with("-wal")) {
      moved = read_file(item.path()) == "stale log";
    }
  }
  EXPECT_TRUE(moved);
}

TEST_F(DamagedFileNaming, RepeatedDamageKeepsEveryCopy) {
  for (int round = 0; round < 3; ++round) {
    write_file(file(), "damaged " + std::to_string(round));
    // The temporary store closes at the end of this statement, before the next round overwrites
    // the file. Rounds can fall within one second and share a stamp, so the copies need distinct
    // names.
    Store::open(file())->set_int("round", round);
  }
  EXPECT_EQ(logged(LogLevel::warning), 3);
  std::vector<std::string> kept;
  for (const auto& item : std::filesystem::directory_iterator(dir_)) {
    // Sidecars are not filtered out here, so a set-aside "-wal" would show up as an extra copy.
    if (item.path().filename().string().starts_with("progress.db.damaged-")) {
      kept.push_back(read_file(item.path()));
    }
  }
  // Directory iteration has no defined order.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"damaged 0", "damaged 1", "damaged 2"}));
}

TEST_F(DamagedFileNaming, FirstFreeNameGetsACounter) {
  const std::string stamp = "20240102-030405";
  const auto base = dir_ / "p.db.damaged-20240102-030405";
  // `taken` lists suffixes added to the base name. With the bare name and "-2" in use the answer
  // is "-3"; with only "-2" in use the bare name is still free.
  struct Case {
    std::vector<std::string> taken;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{}, "p.db.damaged-20240102-030405"},
      {{""}, "p.db.damaged-20240102-030405-2"},
      {{"", "-2"}, "p.db.damaged-20240102-030405-3"},
      {{"-2"}, "p.db.damaged-20240102-030405"},
  };
  for (const Case& c : cases) {
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      std::filesystem::remove(entry.path());
    }
    for (const std::string& suffix : c.taken) {
      auto taken = base;
      taken += suffix;
      write_file(taken, "x");
    }
    EXPECT_EQ(kv::free_aside_path(dir_ / "p.db", stamp), dir_ / c.expected);
  }
}

TEST_F(DamagedFileNaming, StampIsDateAndTime) {
  const std::string stamp = kv::damage_stamp(std::chrono::system_clock::now());
  // regex_match must cover the whole stamp, as in 20240102-030405. Seconds may start with 6 to
  // admit a leap second.
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(20\d\d[01]\d[0-3]\d-[0-2]\d[0-5]\d[0-6]\d)")))
      << stamp;
}

}  // namespace
}  // namespace td::store_test
