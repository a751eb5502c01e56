/*
 * Opens the game's window and runs its main loop until the player quits or the engine asks to. In
 * a frame, SDL events go to ads, touch controls, UI and keys; the mixed driving input goes to the
 * engine, which steps; then the world is drawn by OpenGL and the UI over it by ImGui before the
 * swap. Two sizes run side by side: window units for input and UI, drawable pixels for OpenGL.
 * Setup order matters, and teardown goes in reverse: the renderer and engine first, then ImGui,
 * then the GL context and window.
 */
#include "app/window/window_run.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_log.h"
#include "app/module_seams.h"
#include "app/scene_start.h"
#include "app/startup.h"
#include "app/window/ad_placeholders.h"
#include "app/window/car_looks.h"
#include "app/window/drive_mix.h"
#include "app/window/frame_stats.h"
#include "app/window/game_sounds.h"
#include "app/window/gamepads.h"
#include "app/window/keyboard_drive.h"
#include "app/window/png_file.h"
#include "app/window/render_budget.h"
#include "app/window/software_gl.h"
#include "app/window/touch_controls.h"
#include "app/window/ui_font.h"
#include "app/window/ui_painter.h"
#include "app/window/world_painter.h"
#include "app/window/world_view.h"
#include "platform/ads/ad_network.h"
#include "platform/device/device.h"
#include "platform/physics/physics_world.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/pose_history.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/player_input.h"
#include "platform/ui/ui_system.h"

namespace app::window {
namespace {

constexpr int64_t kMousePointer = -1;  // fingers have ids of their own
// Distinct from the mouse's -1, so no pointer the UI follows is mistaken for none.
constexpr int64_t kNoPointer = INT64_MIN;
constexpr float kDrawReach = 280;  // m: past the fog's end nothing shows
constexpr double kScreenshotGrace =
    120;  // s of real time past --at before the shot is taken anyway

// Window pixels to the UI's reference canvas (1080 high, as wide as the window's shape).
CanvasMapping mapping_for(int h) {
  CanvasMapping m;
  // A window 720 high gives 720 / 1080, about 0.667. Height 0 falls back to 1, since to_canvas
  // divides by the scale.
  m.scale = h > 0 ? static_cast<float>(h) / td::UiSystem::kReferenceSize.y : 1.0f;
  return m;
}

// The inverse of the painter's to_window: at scale 0.667 a press at x 640 lands at 960 on the
// canvas.
td::Vec2 to_canvas(const CanvasMapping& m, float x, float y) {
  return {(x - m.offset_x) / m.scale, (y - m.offset_y) / m.scale};
}

struct Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  // The context goes before its window, and SDL last. Living in run_window's outermost scope, it
  // also cleans up after the early returns.
  ~Sdl() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

void handle_text_keys(td::Engine& engine, const SDL_Event& e) {
  // Without a focused field the event is left alone here, and the caller may then hand it to the
  // driving keys.
  td::InputField* field = td::ui(engine).focused();
  if (!field) return;
  if (e.type == SDL_TEXTINPUT) field->insert(e.text.text);
  if (e.type == SDL_KEYDOWN) {
    // Repeated key events are let through, so holding Backspace goes on deleting.
    if (e.key.keysym.sym == SDLK_BACKSPACE) field->backspace();
    if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) field->end_edit();
  }
}

// The frame in the back buffer, as a top-down RGB image.
// Escape and a gamepad's Start: the pause panel's resume button when it shows, else the
// driving screen's pause button.
void toggle_pause(td::Engine& engine) {
  for (const char* path : {"Canvas/Pause_Panel/Resume", "Canvas/Driving_UI/Pause"}) {
    td::GameObject* b = engine.find(path);
    // Stops at the first button that takes the press, so one call cannot resume the game and then
    // pause it again. A missing or hidden button, or a press that does nothing, moves on to the
    // next path.
    if (b && b->active_in_hierarchy() && td::press(*b).done) return;
  }
}

// Needs the GL context current and must run before the swap, after which the back buffer's content
// is undefined. w and h are drawable pixels.
bool save_frame(const std::string& path, int w, int h, std::string& error) {
  RgbImage img;
  img.width = w;
  img.height = h;
  std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  // Rows are packed without padding to match the buffer. At the default alignment of 4, a row 5
  // pixels wide would take 16 bytes instead of 15 and run past the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  img.rgb.resize(rows.size());
  const size_t stride = static_cast<size_t>(w) * 3;
  // OpenGL gives the bottom row first, so row y of the image comes from row h - 1 - y.
  for (int y = 0; y < h; ++y)
    std::copy_n(rows.data() + static_cast<size_t>(h - 1 - y) * stride, stride,
                img.rgb.data() + static_cast<size_t>(y) * stride);
  return write_png(path, img, error);
}

}  // namespace

// Starts SDL just to see which video driver it picks, then shuts it down. SDL_Quit closes SDL as a
// whole, so do not call this while a window is open.
bool display_available() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  // An unset variable and an empty one count the same; one of the two being filled is enough to go
  // on.
  if ((!x || !*x) && (!wl || !*wl)) return false;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  // SDL falls back to an invisible offscreen driver; only a real one counts.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool real = driver && (std::string(driver) == "x11" || std::string(driver) == "wayland");
  SDL_Quit();
  return real;
}

int run_window(const Options& o, const FrameHook& hook) {
  prepare_gl_driver();
  Sdl sdl;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "towndrive: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  // These settings apply to windows and contexts made afterwards, so they must come before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  sdl.window = SDL_CreateWindow("Town Drive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                o.width, o.height, flags);
  if (!sdl.window) {
    std::fprintf(stderr, "towndrive: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  sdl.gl = SDL_GL_CreateContext(sdl.window);
  if (!sdl.gl) {
    std::fprintf(stderr, "towndrive: no OpenGL 3.3 context: %s\n", SDL_GetError());
    return 1;
  }
  // Acts on the current context, so it has to follow the context's creation.
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // Keeps ImGui from writing its settings file into the working directory.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  const UiFonts fonts = load_ui_fonts();
  ImGui_ImplSDL2_InitForOpenGL(sdl.window, sdl.gl);
  ImGui_ImplOpenGL3_Init("#version 330");

  int code = 0;
  {
    // First in the inner block and so destroyed last of its locals, yet still before ImGui and the
    // GL context are shut down below.
    std::unique_ptr<td::gl::Renderer> renderer;
    // A software rasteriser shades every pixel on the CPU: it draws the world at fewer of them,
    // as many as its frame budget allows.
    std::optional<RenderBudget> budget;
    try {
      renderer = std::make_unique<td::gl::Renderer>();
      const char* gl_name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
      // With no renderer name or a hardware one, budget stays empty and render_scale keeps its
      // default.
      if (gl_name && is_software_renderer(gl_name)) {
        budget.emplace(RenderBudgetSettings{}, kSoftwareRenderScale);
        renderer->look.render_scale = budget->scale();
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "towndrive: %s\n", e.what());
      // Failures set code instead of returning: the steps that depend on it are skipped, the loop
      // does not run, and the normal shutdown still happens.
      code = 1;
    }
    td::Engine engine;
    const std::filesystem::path data_dir = data_dir_of(o);
    // An empty data_dir is passed on as it is, without log_file building a path from it. logs is
    // declared after engine, so it is destroyed before it.
    GameLog logs(engine, data_dir.empty() ? data_dir : log_file(data_dir));
    try {
      if (code == 0) {
        td::pose_history(
            engine);  // before the first step, so that moving things interpolate at once
        prepare_engine(engine, o, data_dir);
        td::device(engine).set_launch_browser(true);
        load_first_scene(engine, o.scene);
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "towndrive: %s\n", e.what());
      code = 1;
    }
    // Stays null after a failed start, when the loop that uses it does not run either.
    std::unique_ptr<GameSounds> sounds;
    if (code == 0) sounds = std::make_unique<GameSounds>(engine);
    KeyboardDrive keys;
    Gamepads pads;
    TouchControls touch;
    // The input last given to the car. It starts out idle, so nothing is sent until a device
    // differs from that.
    DriveInput sent;
    int64_t ui_pointer = kNoPointer;  // the pointer the UI is following
    FrameStats stats;
    std::vector<td::DrawItem> items;
    bool show_colliders = false;
    bool shot_pending = !o.screenshot.empty();
    // Read after loading, so the time spent on the scene does not count in the first frame's dt.
    Uint64 last = SDL_GetPerformanceCounter();
    SDL_StartTextInput();
    bool running = code == 0;
    while (running && !engine.quit_requested()) {
      stats.begin();
      // Runs before the size is read and events are polled, so a resize or an event queued by the
      // hook is seen in the same frame.
      if (hook) hook(engine, sdl.window);
      int w = 0, h = 0;
      SDL_GetWindowSize(sdl.window, &w, &h);
      CanvasMapping map = mapping_for(h);
      // The canvas height is fixed and the width follows the window's shape: 1280 by 720 gives
      // 1920 by 1080.
      td::ui(engine).set_canvas_size({w / map.scale, td::UiSystem::kReferenceSize.y});

      // Placed before the events are read, so presses are tested against this frame's layout.
      touch.layout(engine, static_cast<float>(w), static_cast<float>(h));
      size_ad_screen(engine, w, h);
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        // ImGui sees the event first; the mouse position it keeps is what paint_ui uses for
        // hovering.
        ImGui_ImplSDL2_ProcessEvent(&e);
        td::UiSystem& ui = td::ui(engine);
        // Pointer presses: the driving controls first, then the UI (with a click sound on buttons).
        auto press_at = [&](int64_t id, float x, float y) {
          // Ads come before the rest. A press taken by them or by the touch controls ends here, so
          // the UI does not react and does not follow that pointer.
          if (press_ads(engine, x, y, static_cast<float>(w), static_cast<float>(h))) return;
          if (touch.pointer_down(id, x, y)) return;
          ui.pointer_down(to_canvas(map, x, y));
          // Can be asked only after pointer_down, which is what sets the pressed object.
          td::GameObject* pressed = ui.pressed_object();
          if (pressed && pressed->get_component<td::Button>()) sounds->click();
          ui_pointer = id;
        };
        auto release_at = [&](int64_t id, float x, float y) {
          touch.pointer_up(id);
          // Another pointer lifting does not release the UI: with one finger on a button, a second
          // one leaving the steering control changes nothing there.
          if (ui_pointer == id) ui.pointer_up(to_canvas(map, x, y)), ui_pointer = kNoPointer;
        };
        switch (e.type) {
          case SDL_QUIT:
            running = false;
            break;
          case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.set_background(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.set_background(false);
            // The release of a held key may go to another window, so the keys are let go here, or
            // the car could drive on.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keys.release_all();
            break;
          // Touch arrives as fingers only: SDL's copies of it as mouse events are dropped.
          case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
              press_at(kMousePointer, static_cast<float>(e.button.x),
                       static_cast<float>(e.button.y));
            break;
          case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            touch.pointer_move(kMousePointer, static_cast<float>(e.motion.x),
                               static_cast<float>(e.motion.y));
            // The mouse moves the UI's pointer even with no button down, unlike a finger, which
            // does so only while the UI follows it.
            ui.pointer_move(
                to_canvas(map, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
          case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
              release_at(kMousePointer, static_cast<float>(e.button.x),
                         static_cast<float>(e.button.y));
            break;
          case SDL_FINGERDOWN:
            // SDL gives finger positions as shares of the window: 0.5 in a window 1280 wide is
            // 640.
            press_at(e.tfinger.fingerId, e.tfinger.x * static_cast<float>(w),
                     e.tfinger.y * static_cast<float>(h));
            break;
          case SDL_FINGERMOTION: {
            float x = e.tfinger.x * static_cast<float>(w), y = e.tfinger.y * static_cast<float>(h);
            touch.pointer_move(e.tfinger.fingerId, x, y);
            if (ui_pointer == e.tfinger.fingerId) ui.pointer_move(to_canvas(map, x, y));
            break;
          }
          case SDL_FINGERUP:
            release_at(e.tfinger.fingerId, e.tfinger.x * static_cast<float>(w),
                       e.tfinger.y * static_cast<float>(h));
            break;
          case SDL_KEYDOWN:
          case SDL_KEYUP:
          case SDL_TEXTINPUT:
            // Repeats are ignored here and for Escape, or holding the key would flip the state
            // over and over.
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F3)
              show_colliders = !show_colliders;
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE)
              toggle_pause(engine);
            handle_text_keys(engine, e);
            // While a field has the focus, letters typed into it do not steer the car.
            if (!ui.focused()) keys.on_event(engine, e);
            break;
          default:
            if (pads.on_event(engine, e)) toggle_pause(engine);
            break;
        }
      }
      if (!running) break;
      touch.update(1.0 / 60);
      DriveInput wanted = mix_drive({keys.held(), pads.held(), touch.held()});
      // Only changes reach the car, so a script or the autopilot is not overridden by idle devices.
      if (!same_drive(wanted, sent)) {
        drive(engine, wanted);
        sent = wanted;
      }

      Uint64 now = SDL_GetPerformanceCounter();
      // Ticks over ticks per second: 16 million at 1 GHz make 0.016 s. Measured from loop to loop,
      // so it includes the wait in the last swap.
      double dt =
          static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
      last = now;
      engine.frame(dt);
      sounds->update();

      int fw = 0, fh = 0;
      // On a high-density screen this can exceed the window size, say 2560 by 1440 for 1280 by
      // 720. The world and the screenshot use it; input and UI keep w and h.
      SDL_GL_GetDrawableSize(sdl.window, &fw, &fh);
      update_car_looks(engine);
      td::gl::RenderView view = world_view(engine, fw, fh);
      td::DrawListOptions opts;
      opts.eye = view.eye;
      opts.reach = kDrawReach;
      const td::Mat4 view_proj = td::gl::view_projection(view);
      // Points at a local, which has to stay alive until collect_draw_items returns.
      opts.view_proj = &view_proj;
      td::collect_draw_items(engine, opts, items);
      renderer->draw(view, items);

      ImGui_ImplOpenGL3_NewFrame();
      ImGui_ImplSDL2_NewFrame();
      ImGui::NewFrame();
      // What follows goes onto this one list, so call order is the layering: colliders lowest,
      // then touch controls, UI, ads and the pause veil.
      ImDrawList& list = *ImGui::GetBackgroundDrawList();
      if (show_colliders)
        paint_world(engine, list,
                    choose_view(engine, static_cast<float>(w), static_cast<float>(h)));
      touch.paint(list);
      paint_ui(engine, list, map, fonts);
      paint_ads(engine, list, fonts.regular, static_cast<float>(w), static_cast<float>(h));
      // The veil dims what was drawn before it. It is left out while the ad network is covering,
      // so a suspension during an ad does not show "Paused".
      if (engine.suspended() && !td::ads::network(engine).covering()) {
        list.AddRectFilled(ImVec2(0, 0), ImVec2(static_cast<float>(w), static_cast<float>(h)),
                           IM_COL32(0, 0, 0, 160));
        list.AddText(fonts.bold, 40, ImVec2(40, 40), IM_COL32(255, 255, 255, 255), "Paused");
      }
      ImGui::Render();
      glViewport(0, 0, fw, fh);
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

      // Normally waits for game time. With a shot set for 10 s it is taken at real time 130 s at
      // the latest, even if game time has stopped.
      if (shot_pending && (engine.time().time >= o.screenshot_at ||
                           engine.time().real_time >= o.screenshot_at + kScreenshotGrace)) {
        // Cleared before saving, so a failed save is reported once and not tried again.
        shot_pending = false;
        std::string error;
        if (!save_frame(o.screenshot, fw, fh, error)) {
          std::fprintf(stderr, "towndrive: screenshot: %s\n", error.c_str());
          code = 1;
        }
        // Ends the loop at its next check; this frame is still shown and counted.
        if (o.quit_after_screenshot) running = false;
      }
      SDL_GL_SwapWindow(sdl.window);
      const td::gl::RenderStats& rs = renderer->stats();
      stats.end(rs.draw_calls, rs.triangles, renderer->look.render_scale,
                o.stats ? stdout : nullptr);
      // Needs the CPU time that stats.end has just recorded, so it comes after it. The new scale
      // applies from the next frame.
      if (budget) renderer->look.render_scale = budget->update(stats.last_cpu_ms(), dt);
    }
    SDL_StopTextInput();
    sounds.reset();  // before the engine whose audio system it feeds
  }
  // Backends go before the ImGui context they belong to, and while the GL context still exists.
  // This also runs after a failed start, as both were set up by then.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  return code;
}

}  // namespace app::window
