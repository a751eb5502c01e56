/*
 * Gives each store test an empty folder and a recording log sink, and supplies the helpers that
 * write, read and compare values of mixed kinds. The variant index of a kv::Value picks the path
 * when reading and comparing: 0 is an int, 1 is a float, and the rest is handled as a string. A
 * round trip runs from sample_entries through write into the store, back out through read_as, and
 * ends in same.
 */
#include "store_test_support.h"

#include <unistd.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace td::store_test {

void StoreTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterized tests carry slashes in both names: Backends/StoreValues.X/File becomes
  // Backends_StoreValues.X_File, so the result stays one folder name instead of a nested path.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  dir_ = std::filesystem::temp_directory_path() /
         ("td_store_" + std::to_string(getpid()) + "_" + name);
  // Process ids get reused, so a folder left by an earlier run could otherwise hand its database
  // files to this test.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  set_log_echo(false);
  // The sink captures this, so TearDown has to clear it before the fixture is destroyed. The text
  // is copied because a string_view does not own its bytes.
  set_log_sink([this](LogLevel level, std::string_view message) {
    lines_.emplace_back(level, std::string(message));
  });
}

void StoreTest::TearDown() {
  set_log_sink(nullptr);
  set_log_echo(true);
  // With an error_code, a folder that can't be deleted does not throw and so does not fail the
  // test.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

int StoreTest::logged(LogLevel level) const {
  int count = 0;
  for (const auto& line : lines_) count += line.first == level ? 1 : 0;
  return count;
}

std::string StoreTest::messages(LogLevel level) const {
  std::string out;
  for (const auto& line : lines_) {
    if (line.first == level) out += line.second + "\n";
  }
  return out;
}

const std::vector<Entry>& sample_entries() {
  using std::string_literals::operator""s;
  // The s suffix keeps embedded NULs: "with\0nul"s has 8 bytes, while the plain literal would be
  // cut at 4 and become the same key as "with".
  static const std::vector<Entry> entries = {
      {"coins", std::int32_t{1250}},
      {"zero", std::int32_t{0}},
      {"int.min", std::numeric_limits<std::int32_t>::min()},
      {"int.max", std::numeric_limits<std::int32_t>::max()},
      {"volume", 0.8f},
      {"negative zero", -0.0f},
      {"float.denormal", std::numeric_limits<float>::denorm_min()},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.-inf", -std::numeric_limits<float>::infinity()},
      {"float.nan", std::bit_cast<float>(std::uint32_t{0x7fc00123})},
      {"name", "Ada"s},
      {"empty string", ""s},
      {"x'); DROP TABLE kv;--", "'; DELETE FROM kv WHERE 1=1; --"s},
      {"\"quoted\" ?1 :name @v $x", std::int32_t{7}},
      {"ключ/キー/🚗", "значение — 値 — 🏁"s},
      {"", "the empty key"s},
      {"with\0nul"s, "and\0nul\0inside"s},
      {"with", "a prefix of the key above"s},
      {"Case", std::int32_t{1}},
      {"case", std::int32_t{2}},
      {"long", std::string(100000, 'x')},
  };
  return entries;
}

void write(Store& store, const std::string& key, const kv::Value& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // These must be if constexpr: an ordinary if would still have to compile set_int with a
        // string argument.
        if constexpr (std::is_same_v<T, std::int32_t>) store.set_int(key, v);
        if constexpr (std::is_same_v<T, float>) store.set_float(key, v);
        if constexpr (std::is_same_v<T, std::string>) store.set_string(key, v);
      },
      value);
}

kv::Value absent_for(const kv::Value& like) {
  using std::string_literals::operator""s;
  // Only the kind of `like` counts, not its value.
  switch (like.index()) {
    case 0:
      return std::int32_t{-424242};
    case 1:
      return 12345.5f;
    default:
      return "<absent>"s;
  }
}

kv::Value read_as(const Store& store, const std::string& key, const kv::Value& like) {
  const kv::Value absent = absent_for(like);
  switch (like.index()) {
    case 0:
      return store.get_int(key, std::get<std::int32_t>(absent));
    case 1:
      return store.get_float(key, std::get<float>(absent));
    default:
      return store.get_string(key, std::get<std::string>(absent));
  }
}

namespace {
// Floats also show their bits, since NaNs with different payloads can print alike. Strings are cut
// to 60 bytes to keep the 100000-byte sample readable, with the full size in front.
std::string describe(const kv::Value& value) {
  std::ostringstream out;
  switch (value.index()) {
    case 0:
      out << "int " << std::get<std::int32_t>(value);
      break;
    case 1:
      out << "float " << std::get<float>(value) << " (bits 0x" << std::hex
          << std::bit_cast<std::uint32_t>(std::get<float>(value)) << ")";
      break;
    default: {
      const auto& s = std::get<std::string>(value);
      out << "string of " << s.size() << " bytes \"" << s.substr(0, 60) << "\"";
    }
  }
  return out.str();
}
}  // namespace

::testing::AssertionResult same(const kv::Value& expected, const kv::Value& actual) {
  // Compared here rather than with kv::same_value, which is under test itself.
  const bool equal =
      expected.index() == actual.index() &&
      (expected.index() == 1 ? std::bit_cast<std::uint32_t>(std::get<float>(expected)) ==
                                   std::bit_cast<std::uint32_t>(std::get<float>(actual))
                             : expected == actual);
  // Bits tell 0.0f (0x00000000) from -0.0f (0x80000000), which == treats as equal, and let a NaN
  // match itself, which == does not.
  if (equal) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected " << describe(expected) << ", got " << describe(actual);
}

// A file that can't be opened gives an empty string, the same as an empty file.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The stream closes on return, so the bytes are handed over before a caller opens the path again.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace td::store_test
