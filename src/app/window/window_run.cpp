#include "app/window/window_run.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_log.h"
#include "app/module_seams.h"
#include "app/scene_start.h"
#include "app/startup.h"
#include "app/window/keyboard_drive.h"
#include "app/window/ui_painter.h"
#include "app/window/world_painter.h"
#include "platform/device/device.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"

namespace app::window {
namespace {

// Window pixels to the UI's reference canvas (1080 high, as wide as the window's shape).
CanvasMapping mapping_for(int h) {
  CanvasMapping m;
  m.scale = h > 0 ? static_cast<float>(h) / td::UiSystem::kReferenceSize.y : 1.0f;
  return m;
}

td::Vec2 to_canvas(const CanvasMapping& m, float x, float y) {
  return {(x - m.offset_x) / m.scale, (y - m.offset_y) / m.scale};
}

struct Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  ~Sdl() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

void handle_text_keys(td::Engine& engine, const SDL_Event& e) {
  td::InputField* field = td::ui(engine).focused();
  if (!field) return;
  if (e.type == SDL_TEXTINPUT) field->insert(e.text.text);
  if (e.type == SDL_KEYDOWN) {
    if (e.key.keysym.sym == SDLK_BACKSPACE) field->backspace();
    if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) field->end_edit();
  }
}

}  // namespace

bool display_available() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wl || !*wl)) return false;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  // SDL falls back to an invisible offscreen driver; only a real one counts.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool real = driver && (std::string(driver) == "x11" || std::string(driver) == "wayland");
  SDL_Quit();
  return real;
}

int run_window(const Options& o) {
  Sdl sdl;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "towndrive: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  sdl.window = SDL_CreateWindow("Town Drive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                720, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!sdl.window) {
    std::fprintf(stderr, "towndrive: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  sdl.gl = SDL_GL_CreateContext(sdl.window);
  if (!sdl.gl) {
    std::fprintf(stderr, "towndrive: no OpenGL 3.3 context: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(sdl.window, sdl.gl);
  ImGui_ImplOpenGL3_Init("#version 330");

  int code = 0;
  {
    td::Engine engine;
    const std::filesystem::path data_dir = data_dir_of(o);
    GameLog logs(engine, data_dir.empty() ? data_dir : log_file(data_dir));
    try {
      prepare_engine(engine, o, data_dir);
      td::device(engine).set_launch_browser(true);
      load_first_scene(engine, o.scene);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "towndrive: %s\n", e.what());
      code = 1;
    }
    KeyboardDrive keys;
    Uint64 last = SDL_GetPerformanceCounter();
    SDL_StartTextInput();
    bool running = code == 0;
    while (running && !engine.quit_requested()) {
      int w = 0, h = 0;
      SDL_GetWindowSize(sdl.window, &w, &h);
      CanvasMapping map = mapping_for(h);
      td::ui(engine).set_canvas_size({w / map.scale, td::UiSystem::kReferenceSize.y});

      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
          case SDL_QUIT:
            running = false;
            break;
          case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.set_background(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.set_background(false);
            break;
          case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
              td::ui(engine).pointer_down(to_canvas(map, e.button.x, e.button.y));
            break;
          case SDL_MOUSEMOTION:
            td::ui(engine).pointer_move(to_canvas(map, e.motion.x, e.motion.y));
            break;
          case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
              td::ui(engine).pointer_up(to_canvas(map, e.button.x, e.button.y));
            break;
          case SDL_KEYDOWN:
          case SDL_KEYUP:
          case SDL_TEXTINPUT:
            handle_text_keys(engine, e);
            if (!td::ui(engine).focused()) keys.on_event(engine, e);
            break;
          default:
            break;
        }
      }
      keys.apply(engine);

      Uint64 now = SDL_GetPerformanceCounter();
      double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
      last = now;
      engine.frame(dt);

      ImGui_ImplOpenGL3_NewFrame();
      ImGui_ImplSDL2_NewFrame();
      ImGui::NewFrame();
      ImDrawList& list = *ImGui::GetBackgroundDrawList();
      paint_world(engine, list, choose_view(engine, static_cast<float>(w), static_cast<float>(h)));
      paint_ui(engine, list, map);
      if (engine.suspended()) {
        list.AddRectFilled(ImVec2(0, 0), ImVec2(static_cast<float>(w), static_cast<float>(h)),
                           IM_COL32(0, 0, 0, 160));
        list.AddText(nullptr, 32, ImVec2(40, 40), IM_COL32(255, 255, 255, 255), "Paused");
      }
      ImGui::Render();
      int fw = 0, fh = 0;
      SDL_GL_GetDrawableSize(sdl.window, &fw, &fh);
      glViewport(0, 0, fw, fh);
      glClearColor(0.45f, 0.62f, 0.80f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
      SDL_GL_SwapWindow(sdl.window);
    }
    SDL_StopTextInput();
  }
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  return code;
}

}  // namespace app::window
