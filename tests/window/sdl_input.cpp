/*
 * Fills in SDL events by hand and pushes them onto SDL's queue, so the running window meets them
 * the next time it takes events; nothing here waits for that to happen.
 */
#include "window/sdl_input.h"

#include "platform/ui/ui_system.h"

namespace window_test {

namespace {
void push_button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}
}  // namespace

void push_click(td::Engine& engine, SDL_Window* window, td::GameObject& object) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  td::Rect r = td::ui(engine).rect_of(object);
  // The rect is in reference units and the window's height alone sets the scale for both axes.
  float scale = static_cast<float>(h) / td::UiSystem::kReferenceSize.y;
  int x = static_cast<int>((r.x + r.w / 2) * scale), y = static_cast<int>((r.y + r.h / 2) * scale);
  // The pointer is moved there first, so the press lands where the last motion ended.
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = x;
  move.motion.y = y;
  SDL_PushEvent(&move);
  push_button(SDL_MOUSEBUTTONDOWN, x, y);
  push_button(SDL_MOUSEBUTTONUP, x, y);
}

void push_key(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
}

void push_quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

}  // namespace window_test
