#pragma once
// The windowed front end: an SDL2 window with an OpenGL 3.3 context; the world and the UI are
// drawn with Dear ImGui's draw lists, on the wall clock.
#include "app/options.h"

namespace app::window {

// True when a window can be opened here (a display and a working video driver).
bool display_available();
// Runs the game in a window until it is closed or the game quits; returns the exit code.
int run_window(const Options& options);

}  // namespace app::window
