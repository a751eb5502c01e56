#pragma once
// Chooses between the windowed front end and the headless runner.
#include <string>

#include "app/options.h"

namespace app {

struct LaunchPlan {
  bool windowed = false;
  std::string notice;  // told to the player on stdout when set
  Options options;     // with the run's end filled in
};

// Headless runs without a script end after a while rather than never.
constexpr double kHeadlessDefaultSeconds = 60;
constexpr double kFallbackSeconds = 30;

LaunchPlan plan_launch(Options options, bool has_display, bool front_end_built);
// Looks at the environment, then runs the plan; returns the exit code.
int launch(const Options& options);

}  // namespace app
