#pragma once
// Shared pieces of the store tests: a scratch folder per test, a log sink that records instead of
// printing, and sample entries that are awkward on purpose.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "platform/store/value.h"

namespace td::store_test {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path file(const std::string& name = "progress.db") const { return dir_ / name; }
  int logged(LogLevel level) const;
  // Messages at `level`, joined, for failure output.
  std::string messages(LogLevel level) const;
  void clear_log() { lines_.clear(); }

  std::filesystem::path dir_;
  std::vector<std::pair<LogLevel, std::string>> lines_;
};

struct Entry {
  std::string key;
  kv::Value value;
};

// SQL-looking and unicode keys, embedded NULs, and the float values that a REAL column mangles.
const std::vector<Entry>& sample_entries();

void write(Store& store, const std::string& key, const kv::Value& value);

// Reads `key` as the kind of `like`, with absents that no sample uses; a wrong-kind or missing
// key therefore comes back as absent_for(like).
kv::Value read_as(const Store& store, const std::string& key, const kv::Value& like);
kv::Value absent_for(const kv::Value& like);

// Equal kind and bits, with a readable failure message.
::testing::AssertionResult same(const kv::Value& expected, const kv::Value& actual);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

}  // namespace td::store_test
