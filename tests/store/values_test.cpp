// What reads and writes mean, checked the same way on a file store and a memory-only one.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "store_test_support.h"

namespace td::store_test {
namespace {

using std::string_literals::operator""s;

// The bool parameter picks the backend: true opens a file in the test's folder, false makes a
// memory-only store. Each test body runs once for each, so it may rely only on behaviour that both
// share.
class StoreValues : public StoreTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Loops that need a clean store per round pass a fresh name.
  std::unique_ptr<Store> make(const std::string& name = "progress.db") {
    return GetParam() ? Store::open(file(name)) : Store::in_memory();
  }
};

TEST_P(StoreValues, AbsentKeysGiveTheReadsAbsentValue) {
  auto store = make();
  EXPECT_EQ(store->get_int("missing"), 0);
  EXPECT_EQ(store->get_string("missing"), "");
  for (std::int32_t absent : {0, -7, std::numeric_limits<std::int32_t>::min()}) {
    EXPECT_EQ(store->get_int("missing", absent), absent);
  }
  // Compared as bits because EXPECT_EQ on the floats themselves would reject a correct NaN and
  // accept 0.0f in place of -0.0f.
  for (float absent : {0.0f, -0.0f, 2.5f, -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store->get_float("missing", absent)),
              std::bit_cast<std::uint32_t>(absent));
  }
  for (std::string_view absent : {"", "none", "ünïcødé"}) {
    EXPECT_EQ(store->get_string("missing", absent), absent);
  }
  // A missing key is an ordinary result, so no line of any level may be logged. The warnings and
  // errors are printed only to explain a failure.
  EXPECT_EQ(lines_.size(), 0u) << messages(LogLevel::warning) << messages(LogLevel::error);
}

TEST_P(StoreValues, EveryEntryReadsBackAsWritten) {
  auto store = make();
  // Everything is written before anything is read, so keys that the store confuses overwrite each
  // other and show up: "Case" with "case", or "with" with the key that continues after a NUL.
  for (const Entry& entry : sample_entries()) write(*store, entry.key, entry.value);
  for (const Entry& entry : sample_entries()) {
    EXPECT_TRUE(same(entry.value, read_as(*store, entry.key, entry.value))) << "key " << entry.key;
  }
}

TEST_P(StoreValues, ReadingAnotherKindGivesAbsent) {
  auto store = make();
  // The same number in each kind, so a store that converted between kinds would return a 3 where
  // the absent value is expected.
  const std::vector<kv::Value> kinds = {std::int32_t{3}, 3.0f, "3"s};
  for (const kv::Value& stored : kinds) {
    // The key is reused, so each round also replaces the kind before it. Of the nine reads, three
    // match the stored kind and six must give absent.
    write(*store, "key", stored);
    for (const kv::Value& other : kinds) {
      const kv::Value expected = other.index() == stored.index() ? stored : absent_for(other);
      EXPECT_TRUE(same(expected, read_as(*store, "key", other)))
          << "stored kind " << stored.index() << ", read as kind " << other.index();
    }
  }
}

TEST_P(StoreValues, WritingAnotherKindReplacesTheValue) {
  const std::vector<kv::Value> kinds = {std::int32_t{5}, 0.25f, "five"s};
  for (const kv::Value& first : kinds) {
    for (const kv::Value& second : kinds) {
      if (first.index() == second.index()) continue;
      // Each of the six ordered pairs gets its own database, such as 01.db for int then float, so
      // nothing from an earlier pair can be read.
      auto store = make(std::to_string(first.index()) + std::to_string(second.index()) + ".db");
      write(*store, "k", first);
      write(*store, "k", second);
      EXPECT_TRUE(same(second, read_as(*store, "k", second)));
      // Reading as the first kind must find nothing; an old value kept beside the new one would
      // surface here.
      EXPECT_TRUE(same(absent_for(first), read_as(*store, "k", first)))
          << "kind " << first.index() << " then " << second.index();
    }
  }
}

struct ObserverCase {
  const char* name;
  std::vector<kv::Value> writes;  // all to one key, in order
  std::vector<std::string> seen;  // the observer's values, dumped as JSON (so 5 and 5.0 differ)
};

// A change means a different kind or different bits: 0.0 then -0.0 is heard twice, a repeated NaN
// once. JSON has no NaN, so dump() writes it as null.
const std::vector<ObserverCase> kObserverCases = {
    {"first write of zero is a change", {std::int32_t{0}}, {"0"}},
    {"same int twice", {std::int32_t{5}, std::int32_t{5}}, {"5"}},
    {"int changed", {std::int32_t{5}, std::int32_t{6}}, {"5", "6"}},
    {"same float twice", {1.5f, 1.5f}, {"1.5"}},
    {"zero then negative zero", {0.0f, -0.0f}, {"0.0", "-0.0"}},
    {"same NaN twice",
     {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()},
     {"null"}},
    {"same string twice", {"a"s, "a"s}, {"\"a\""}},
    {"string changed", {"a"s, "b"s, "b"s}, {"\"a\"", "\"b\""}},
    {"int then equal float", {std::int32_t{1}, 1.0f}, {"1", "1.0"}},
    {"zero then empty string", {std::int32_t{0}, ""s}, {"0", "\"\""}},
    {"back and forth", {std::int32_t{1}, std::int32_t{2}, std::int32_t{1}}, {"1", "2", "1"}},
};

TEST_P(StoreValues, ObserverHearsChangesOnly) {
  for (const ObserverCase& c : kObserverCases) {
    SCOPED_TRACE(c.name);
    // The case name becomes a file name, so it must be unique and free of slashes. A new store
    // makes the first write of every case a first write to "k".
    auto store = make(std::string(c.name) + ".db");
    std::vector<std::string> seen;
    store->set_observer([&](const std::string& key, const nlohmann::json& value) {
      EXPECT_EQ(key, "k");
      seen.push_back(value.dump());
    });
    for (const kv::Value& value : c.writes) write(*store, "k", value);
    EXPECT_EQ(seen, c.seen);
  }
}

TEST_P(StoreValues, ObserverSeesTheValueAlreadyStored) {
  auto store = make();
  // The two sentinels separate the failures: -1 means the observer never ran, -2 that it ran
  // before the key could be read.
  std::int32_t read_inside = -1;
  store->set_observer([&](const std::string& key, const nlohmann::json&) {
    read_inside = store->get_int(key, -2);
  });
  store->set_int("coins", 40);
  EXPECT_EQ(read_inside, 40);
}

TEST_P(StoreValues, ObserverMayWriteAndReplaceItself) {
  auto store = make();
  std::vector<std::string> first_heard;
  std::vector<std::string> second_heard;
  store->set_observer([&](const std::string& key, const nlohmann::json&) {
    first_heard.push_back(key);
    // The outer lambda is still running when it is replaced, and the next statement uses its
    // capture of store, so the store has to keep it alive until it returns. "start" goes to the
    // first observer only; the nested "echo" and the later "after" go to the second.
    store->set_observer(
        [&](const std::string& later, const nlohmann::json&) { second_heard.push_back(later); });
    store->set_int("echo", 1);  // heard by the replacement
  });
  store->set_int("start", 1);
  store->set_int("after", 1);
  EXPECT_EQ(first_heard, (std::vector<std::string>{"start"}));
  EXPECT_EQ(second_heard, (std::vector<std::string>{"echo", "after"}));
  EXPECT_EQ(store->get_int("echo"), 1);
}

TEST_P(StoreValues, ObserverGetsNumbersAndStringsAsJson) {
  auto store = make();
  std::vector<nlohmann::json> seen;
  store->set_observer(
      [&](const std::string&, const nlohmann::json& value) { seen.push_back(value); });
  store->set_int("i", -3);
  store->set_float("f", 0.5f);
  store->set_string("s", "ünï");
  // ASSERT rather than EXPECT, because the lines below index into seen.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].is_number_integer());
  EXPECT_EQ(seen[0].get<int>(), -3);
  EXPECT_TRUE(seen[1].is_number_float());
  // 0.5 is exact in binary, so widening the float to double leaves it equal.
  EXPECT_EQ(seen[1].get<double>(), 0.5);
  EXPECT_EQ(seen[2], "ünï");
}

// The last part of each test name becomes /File or /Memory instead of an index.
INSTANTIATE_TEST_SUITE_P(Backends, StoreValues, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

}  // namespace
}  // namespace td::store_test
