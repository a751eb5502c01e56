#pragma once
// The windowed front end: an SDL2 window with an OpenGL 3.3 context. The world is drawn by the
// renderer, the UI over it with Dear ImGui, on the wall clock.
#include <functional>

#include "app/options.h"

struct SDL_Window;
namespace td {
class Engine;
}

namespace app::window {

// True when a window can be opened here (a display and a working video driver).
bool display_available();

// Called at the start of each frame, before events are read (the window tests inject input).
using FrameHook = std::function<void(td::Engine&, SDL_Window*)>;

// Runs the game in a window until it is closed or the game quits; returns the exit code.
int run_window(const Options& options, const FrameHook& hook = {});

}  // namespace app::window
