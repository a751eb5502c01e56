#pragma once
// The headless runner: the game without a window, on the virtual clock, driven by a script
// and writing the trace.
#include "app/options.h"

namespace app {

// Returns the process's exit code: 0 after quit, --until or the script's last command;
// 2 for a bad script or argument; 1 when the game cannot start.
int run_headless(const Options& options);

}  // namespace app
