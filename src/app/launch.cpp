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
  if (!o.headless && display && front_end_built) {
    plan.windowed = true;
  } else {
    if (!o.headless) {
      plan.notice = !display ? "no display: running headless"
                             : "the windowed front end is not built yet: running headless";
    }
    if (o.script.empty() && !o.until)
      o.until = o.headless ? kHeadlessDefaultSeconds : kFallbackSeconds;
  }
  plan.options = std::move(o);
  return plan;
}

int launch(const Options& options) {
  LaunchPlan plan = plan_launch(options, has_display(), windowed_front_end_built());
  if (plan.windowed) return run_windowed(plan.options);
  if (!plan.notice.empty()) {
    std::printf("%s\n", plan.notice.c_str());
    std::fflush(stdout);
  }
  return run_headless(plan.options);
}

}  // namespace app
