#pragma once
// Input for a running window, delivered as a player's would be: events on SDL's queue.
#include <SDL.h>

#include "platform/core/engine.h"

namespace window_test {

// A left click at the centre of a UI object as it is laid out in the window now.
void push_click(td::Engine& engine, SDL_Window* window, td::GameObject& object);

// A key going down or up.
void push_key(SDL_Keycode key, bool down);

// The window's close button.
void push_quit();

}  // namespace window_test
