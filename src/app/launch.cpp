#include "app/launch.h"

#include <cstdio>
#include <cstdlib>

#include "app/module_seams.h"
#include "app/runner.h"

namespace app {

namespace {
bool has_display() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(var); v && *v) return true;
  return false;
}
}  // namespace

LaunchPlan plan_launch(Options o, bool display, bool front_end_built) {
  LaunchPlan plan;
  if (!o.headless && o.script.empty() && display && front_end_built) {
    plan.windowed = true;
  } else {
    if (!o.headless) {
      // Scripts play on the virtual clock only.
      plan.notice = !o.script.empty() && display && front_end_built
                        ? "a script plays headless: running headless"
                    : !display ? "no display: running headless"
                               : "the windowed front end is not built yet: running headless";
    }
    if (o.script.empty() && !o.until)
      o.until = o.headless ? kHeadlessDefaultSeconds : kFallbackSeconds;
  }
  plan.options = std::move(o);
  return plan;
}

int launch(const Options& options) {
  const bool built = windowed_front_end_built();
  // The video driver is tried only when a window may open; a display variable is not enough.
  const bool may_open = built && !options.headless && options.script.empty();
  const bool display = has_display() && (!may_open || window_opens());
  LaunchPlan plan = plan_launch(options, display, built);
  if (plan.windowed) return run_windowed(plan.options);
  if (!options.screenshot.empty()) {
    // A screenshot is of the window; without one there is nothing to take.
    std::fprintf(stderr, "towndrive: --screenshot needs a window (%s)\n",
                 plan.notice.empty() ? "running headless" : plan.notice.c_str());
    return 2;
  }
  if (!plan.notice.empty()) {
    std::printf("%s\n", plan.notice.c_str());
    std::fflush(stdout);
  }
  return run_headless(plan.options);
}

}  // namespace app
