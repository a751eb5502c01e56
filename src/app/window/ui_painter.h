#pragma once
// Draws the game's UI (panels, images, icons, texts, buttons, sliders, fields) from the UI
// system's rectangles onto the window, scaled from the 1080-high reference canvas.
#include "app/window/ui_font.h"
#include "platform/core/engine.h"

struct ImDrawList;

namespace app::window {

struct CanvasMapping {
  float scale = 1;  // window pixels per reference pixel
  float offset_x = 0, offset_y = 0;
};

void paint_ui(td::Engine& engine, ImDrawList& list, const CanvasMapping& map, const UiFonts& fonts);

}  // namespace app::window
