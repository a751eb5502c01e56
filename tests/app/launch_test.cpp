// Choosing the windowed front end or the headless runner, and how long a scriptless run lasts.
#include <gtest/gtest.h>

#include "app/launch.h"

namespace app {
namespace {

// Puts plan_launch() through a table of options, display and front end, and compares the mode, the
// notice and the end time it plans. The rows fill the fields by position, so a new field has to be
// added at the same place in each row. Only the row with a display, a front end, no script and no
// --headless opens a window.
struct LaunchCase {
  const char* name;
  bool headless, display, front_end;
  std::string script;
  std::optional<double> until;
  bool windowed;
  std::string notice;
  std::optional<double> run_until;
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
  *os << c.name;
}

class Launch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(Launch, PicksTheModeAndTheEnd) {
  const LaunchCase& c = GetParam();
  Options o;
  o.headless = c.headless;
  o.script = c.script;
  o.until = c.until;
  LaunchPlan p = plan_launch(o, c.display, c.front_end);
  EXPECT_EQ(p.windowed, c.windowed);
  EXPECT_EQ(p.notice, c.notice);
  // An empty value means that nothing limits the run by time; a default length appears only for
  // headless runs with neither script nor --until.
  EXPECT_EQ(p.options.until, c.run_until);
}

// When display and front end are both absent, this notice wins, as the fallback_keeps_script row
// shows.
const std::string kNoDisplay = "no display: running headless";
const std::string kNoFrontEnd = "the windowed front end is not built yet: running headless";

// The row names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, Launch,
    ::testing::Values(
        LaunchCase{"windowed", false, true, true, "", {}, true, "", {}},
        LaunchCase{"no_display", false, false, true, "", {}, false, kNoDisplay, kFallbackSeconds},
        LaunchCase{
            "no_front_end", false, true, false, "", {}, false, kNoFrontEnd, kFallbackSeconds},
        LaunchCase{
            "fallback_keeps_script", false, false, false, "s.txt", {}, false, kNoDisplay, {}},
        LaunchCase{"script_plays_headless",
                   false,
                   true,
                   true,
                   "s.txt",
                   {},
                   false,
                   "a script plays headless: running headless",
                   {}},
        LaunchCase{"fallback_keeps_until", false, false, false, "", 5.0, false, kNoDisplay, 5.0},
        LaunchCase{"headless_asked", true, true, true, "", {}, false, "", kHeadlessDefaultSeconds},
        LaunchCase{"headless_script_runs_out", true, false, false, "s.txt", {}, false, "", {}},
        LaunchCase{"headless_until", true, false, false, "s.txt", 2.0, false, "", 2.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
