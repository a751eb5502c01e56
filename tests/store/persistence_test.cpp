// What reaches the file: values survive a reopen, and only changes are written.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "store_test_support.h"

namespace td::store_test {
namespace {

using std::string_literals::operator""s;

class StorePersistence : public StoreTest {};

// Reads past the store on a read-only connection. The result stays -1 if the query cannot run, so
// a missing table is not mistaken for an empty one.
std::int64_t count_rows(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  std::int64_t rows = -1;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    rows = sqlite3_column_int64(statement, 0);
  }
  // The statement must be finalized first, or sqlite3_close refuses to close the connection.
  // Finalizing null does nothing.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

TEST_F(StorePersistence, EntriesSurviveReopen) {
  {
    auto store = Store::open(file());
    for (const Entry& entry : sample_entries()) write(*store, entry.key, entry.value);
  }
  auto store = Store::open(file());
  // A fallback to memory would have an empty path, so this confirms the values come from the file.
  EXPECT_EQ(store->path(), file());
  for (const Entry& entry : sample_entries()) {
    EXPECT_TRUE(same(entry.value, read_as(*store, entry.key, entry.value))) << "key " << entry.key;
  }
  EXPECT_EQ(lines_.size(), 0u) << messages(LogLevel::warning) << messages(LogLevel::error);
}

TEST_F(StorePersistence, SqlLookingKeysAreDataNotCommands) {
  {
    auto store = Store::open(file());
    for (const Entry& entry : sample_entries()) write(*store, entry.key, entry.value);
  }
  // Every entry is its own row and the table is still there.
  EXPECT_EQ(count_rows(file()), static_cast<std::int64_t>(sample_entries().size()));
}

// A key holds one value of one kind. Setting "a" to text replaces its integer, so get_int then
// returns the caller's default of -1, and the same must hold after loading.
TEST_F(StorePersistence, LastWriteOfAnyKindWinsAfterReopen) {
  {
    auto store = Store::open(file());
    store->set_int("a", 1);
    store->set_string("a", "now text");
    store->set_float("b", 2.0f);
    store->set_int("b", 3);
    store->set_string("c", "x");
    store->set_float("c", -0.0f);
  }
  auto store = Store::open(file());
  EXPECT_EQ(store->get_string("a"), "now text");
  EXPECT_EQ(store->get_int("a", -1), -1);
  EXPECT_EQ(store->get_int("b"), 3);
  EXPECT_EQ(store->get_float("b", -1.0f), -1.0f);
  // A plain == would accept 0.0f here, since the two zeros compare equal.
  EXPECT_TRUE(same(-0.0f, store->get_float("c", 1.0f)));
  EXPECT_EQ(store->get_string("c", "absent"), "absent");
}

TEST_F(StorePersistence, ReopenedStoreKeepsWriting) {
  for (std::int32_t session = 1; session <= 3; ++session) {
    auto store = Store::open(file());
    // Session 1 expects 0, which get_int gives for a key not yet set; session 3 expects the 2 left
    // by the one before.
    EXPECT_EQ(store->get_int("sessions"), session - 1);
    store->set_int("sessions", session);
    store->set_string("session." + std::to_string(session), "played");
  }
  auto store = Store::open(file());
  EXPECT_EQ(store->get_int("sessions"), 3);
  for (int session = 1; session <= 3; ++session) {
    EXPECT_EQ(store->get_string("session." + std::to_string(session)), "played");
  }
}

TEST_F(StorePersistence, UnchangedRewritesDoNotTouchTheFile) {
  auto store = Store::open(file());
  // These first values are saved before the lock is taken, so the rewrites below have something
  // equal to be compared with.
  store->set_int("i", 1);
  store->set_float("f", -0.0f);
  store->set_string("s", "same");

  // With the write lock held elsewhere any save attempt fails and is kept back, so nothing kept
  // back means the rewrites never reached SQLite. (SQLite skips identical rows itself, so file
  // sizes can't tell.)
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int round = 0; round < 3; ++round) {
    store->set_int("i", 1);
    store->set_float("f", -0.0f);
    store->set_string("s", "same");
  }
  EXPECT_EQ(store->unsaved(), 0u);
  EXPECT_EQ(lines_.size(), 0u) << messages(LogLevel::warning);
  // Only the sign of zero changes, from -0.0f to 0.0f. The store must count that as a change
  // although == calls the two equal.
  store->set_float("f", 0.0f);
  EXPECT_EQ(store->unsaved(), 1u) << "a real change does try to save";
  EXPECT_EQ(logged(LogLevel::warning), 1) << messages(LogLevel::warning);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST_F(StorePersistence, CreatesMissingFolders) {
  const auto nested = dir_ / "a" / "b" / "progress.db";
  {
    auto store = Store::open(nested);
    store->set_int("x", 9);
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(nested));
  // The folders "a" and "b" did not exist before, so opening must create the whole chain.
  EXPECT_EQ(Store::open(nested)->get_int("x"), 9);
  EXPECT_EQ(lines_.size(), 0u) << messages(LogLevel::error);
}

TEST_F(StorePersistence, EmptyFileBecomesAStore) {
  // SQLite takes a zero-length file for an empty database, so unlike a file with one stray byte it
  // is no damage and nothing is logged.
  write_file(file(), "");
  {
    auto store = Store::open(file());
    store->set_int("x", 1);
  }
  EXPECT_EQ(Store::open(file())->get_int("x"), 1);
  EXPECT_EQ(lines_.size(), 0u) << messages(LogLevel::warning);
}

}  // namespace
}  // namespace td::store_test
