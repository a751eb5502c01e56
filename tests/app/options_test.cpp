// The command line: each flag's good values and the bad ones that end the process with usage.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "app/options.h"

namespace app {
namespace {

using ::testing::HasSubstr;

// Feeds argument lists to parse_options() in two tables. A good list must give Options that
// satisfy the row's own check; a bad one must give an empty result and an error text containing
// the row's complaint. Most checks look only at the fields their flags touch, and the rows without
// arguments hold the defaults. The last test ties the usage text to the list of flags.
struct GoodArgs {
  std::vector<std::string> args;
  // Each row's lambda has its own type; std::function lets them share one field.
  std::function<bool(const Options&)> holds;
};

// A std::function has no readable printed form, so a failing row is identified by its arguments
// alone.
void PrintTo(const GoodArgs& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.args);
}

class GoodOptions : public ::testing::TestWithParam<GoodArgs> {};

TEST_P(GoodOptions, AreRead) {
  std::string error;
  auto o = parse_options(GetParam().args, error);
  // This has to stop the test, because the next line dereferences the result. The error text says
  // why a good list was refused.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(GetParam().holds(*o)) << ::testing::PrintToString(GetParam().args);
}

// Later window flags override earlier ones: --screensize after --fullscreen switches back to a
// window, while the reverse order stays fullscreen and keeps the width of 1920. The table also
// holds the accepted ends of ranges, such as 0 and 71582788 for --until and the largest unsigned
// 64-bit number for --seed.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, GoodOptions,
    ::testing::Values(
        GoodArgs{{},
                 [](auto& o) {
                   // until and level are optional, so "not given" stays distinct from an explicit
                   // 0.
                   return !o.headless && !o.until && o.seed == 1 && o.assets == TD_ASSETS_DIR &&
                          o.data_dir.empty() && o.app_version.empty() && !o.level && !o.help;
                 }},
        GoodArgs{{"--headless", "--script", "s.txt", "--trace", "t.jsonl", "--until", "2.5"},
                 [](auto& o) {
                   // Comparing an optional with a number is true only when it holds a value, so an
                   // --until that was not read fails here too.
                   return o.headless && o.script == "s.txt" && o.trace == "t.jsonl" &&
                          o.until == 2.5;
                 }},
        GoodArgs{{"--until", "0"}, [](auto& o) { return o.until == 0.0; }},
        GoodArgs{{"--until", "71582788"}, [](auto& o) { return o.until == 71582788.0; }},
        GoodArgs{{"--data-dir", "/tmp/d", "--remote-config", "file.json"},
                 [](auto& o) { return o.data_dir == "/tmp/d" && o.remote_config == "file.json"; }},
        GoodArgs{{"--app-version", "1.0.6"}, [](auto& o) { return o.app_version == "1.0.6"; }},
        GoodArgs{{"--app-version", "2"}, [](auto& o) { return o.app_version == "2"; }},
        GoodArgs{{"--offline"}, [](auto& o) { return o.offline; }},
        GoodArgs{{"--ads", "fill=0,latency=2.5,consent="},
                 [](auto& o) {
                   // The list is split at commas and then at the equals sign. `consent=` is
                   // accepted with an empty value, whereas a bare `fill` is refused in the other
                   // table.
                   return o.ads == std::map<std::string, std::string>{
                                       {"fill", "0"}, {"latency", "2.5"}, {"consent", ""}};
                 }},
        GoodArgs{{"--seed", "18446744073709551615"},
                 [](auto& o) { return o.seed == 18446744073709551615ull; }},
        GoodArgs{{"--scene", "GM_PLay", "--level", "3", "--vehicle", "0"},
                 [](auto& o) { return o.scene == "GM_PLay" && o.level == 3 && o.vehicle == 0; }},
        GoodArgs{{"--assets", "/a"}, [](auto& o) { return o.assets == "/a"; }},
        GoodArgs{
            {},
            [](auto& o) { return !o.fullscreen && o.width == 1280 && o.height == 720 && o.vsync; }},
        GoodArgs{{"--fullscreen"}, [](auto& o) { return o.fullscreen; }},
        GoodArgs{{"--fullscreen", "--windowed"}, [](auto& o) { return !o.fullscreen; }},
        GoodArgs{{"--fullscreen", "--screensize", "800x600"},
                 [](auto& o) { return !o.fullscreen && o.width == 800 && o.height == 600; }},
        GoodArgs{{"--screensize", "1920x1080", "--fullscreen"},
                 [](auto& o) { return o.fullscreen && o.width == 1920; }},
        GoodArgs{{"--screenshot", "a.png", "--at", "4.5", "--quit-after-screenshot"},
                 [](auto& o) {
                   // --quit-after-screenshot is accepted here because --screenshot is also given;
                   // alone it is an error.
                   return o.screenshot == "a.png" && o.screenshot_at == 4.5 &&
                          o.quit_after_screenshot;
                 }},
        GoodArgs{{"--no-vsync", "--stats", "--version"},
                 [](auto& o) { return !o.vsync && o.stats && o.version; }},
        GoodArgs{{"--help"}, [](auto& o) { return o.help; }},
        GoodArgs{{"-h"}, [](auto& o) { return o.help; }}));

struct BadArgs {
  std::vector<std::string> args;
  const char* complaint;
};

void PrintTo(const BadArgs& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.args);
}

class BadOptions : public ::testing::TestWithParam<BadArgs> {};

TEST_P(BadOptions, AreRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(parse_options(GetParam().args, error));
  // A substring match lets a row name just the quoted value, such as '1.5', and leave the rest of
  // the wording free.
  EXPECT_THAT(error, HasSubstr(GetParam().complaint));
}

// Values are quoted as typed, so 1e400, too large for a double, still appears as '1e400'.
// `fill=1,,x=2` has an empty middle part, reported as ''. 100x100 is well formed but too small,
// and 71582789 is one past the last accepted time. An empty --trace value counts as missing.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadOptions,
    ::testing::Values(
        BadArgs{{"--fast"}, "unknown argument '--fast'"},
        BadArgs{{"headless"}, "unknown argument 'headless'"},
        BadArgs{{"--script"}, "--script needs a value"},
        BadArgs{{"--trace", ""}, "--trace needs a value"}, BadArgs{{"--until", "soon"}, "'soon'"},
        BadArgs{{"--until", "-1"}, "'-1'"}, BadArgs{{"--until", "inf"}, "'inf'"},
        BadArgs{{"--seed", "-3"}, "'-3'"}, BadArgs{{"--seed", "1.5"}, "'1.5'"},
        BadArgs{{"--level", "-1"}, "'-1'"}, BadArgs{{"--vehicle", "two"}, "'two'"},
        BadArgs{{"--app-version", "1.0.x"}, "'1.0.x'"},
        BadArgs{{"--app-version", "1..0"}, "'1..0'"}, BadArgs{{"--app-version", "1.0."}, "'1.0.'"},
        BadArgs{{"--ads", "fill"}, "'fill'"}, BadArgs{{"--ads", "fill=1,,x=2"}, "''"},
        BadArgs{{"--ads", "=1"}, "'=1'"}, BadArgs{{"--scene"}, "--scene needs a value"},
        BadArgs{{"--screensize", "big"}, "'big'"},
        BadArgs{{"--screensize", "100x100"}, "'100x100'"},
        BadArgs{{"--screensize", "1280x"}, "'1280x'"},
        BadArgs{{"--screensize", "99999x720"}, "'99999x720'"}, BadArgs{{"--at", "-2"}, "'-2'"},
        BadArgs{{"--at", "nan"}, "'nan'"},
        BadArgs{{"--quit-after-screenshot"}, "needs --screenshot"},
        BadArgs{{"--until", "1e15"}, "from 0 to 71582788 seconds (the end of the virtual clock)"},
        BadArgs{{"--until", "71582789"}, "got '71582789'"},
        BadArgs{{"--until", "1e400"}, "'1e400'"}, BadArgs{{"--until", "nan"}, "'nan'"}));

TEST(CommandLine, UsageNamesEveryFlag) {
  // The list is kept by hand, so a new flag must be added here to be covered. The leading dashes
  // matter: `--version` is not found inside `--app-version`.
  for (const char* flag : {"--headless",    "--script",
                           "--trace",       "--until",
                           "--data-dir",    "--remote-config",
                           "--app-version", "--offline",
                           "--ads",         "--seed",
                           "--scene",       "--level",
                           "--vehicle",     "--assets",
                           "--fullscreen",  "--windowed",
                           "--screensize",  "--no-vsync",
                           "--stats",       "--screenshot",
                           "--at",          "--quit-after-screenshot",
                           "--version"})
    EXPECT_THAT(usage(), HasSubstr(flag));
}

}  // namespace
}  // namespace app
