/*
 * Paints the UI for one frame by walking the UI system's draw order and adding shapes and texts to
 * an ImGui draw list. paint_ui maps a node's rectangle to window pixels, then picks a Painter
 * method by the concrete type of each live behaviour on the object. An image that shares its
 * object with an enabled button is painted as that button, with hover and press looks taken from
 * the mouse position and the UI system's pressed object. Sizes inside Painter are in reference
 * pixels until px scales them. It needs a current ImGui context, as it reads the mouse from there.
 */
#include "app/window/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "app/window/ui_icons.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace app::window {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kCorner = 14;         // reference px: rounding of buttons and panels
// Compared with the font size before scaling, so resizing the window does not switch a text's
// face.
constexpr float kTitleFontSize = 60;  // reference px: from here on texts use the bold face

struct Box {
  ImVec2 min, max;
  float w() const { return max.x - min.x; }
  float h() const { return max.y - min.y; }
  ImVec2 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
  bool contains(ImVec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  Box shrunk(float by) const { return {{min.x + by, min.y + by}, {max.x - by, max.y - by}}; }
};

// shade scales red, green and blue but not alpha. The cap keeps brightening in range: 0.95 at
// shade 1.12 would be 1.064 and becomes 1.
ImU32 colour(const td::Color& c, float shade = 1, float alpha = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::min(c.r * shade, 1.0f),
                                               std::min(c.g * shade, 1.0f),
                                               std::min(c.b * shade, 1.0f), c.a * alpha));
}

// Squeezes the brightness into 0.35 to 0.65, so that neither dark nor bright buttons look active.
// The green of "next" has l of about 0.45 and gives a grey of about 0.49.
td::Color grey_of(const td::Color& c) {
  float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  float g = 0.35f + 0.3f * l;
  return {g, g, g, c.a * 0.8f};
}

// A button left white by its scene takes the colour its icon stands for: green to go on, orange
// to skip, blue for the rest.
td::Color button_colour(const td::Image& img) {
  const td::Color& c = img.color;
  // A single channel under 0.98 counts as a colour chosen by the scene and is kept as it is.
  if (c.r < 0.98f || c.g < 0.98f || c.b < 0.98f) return c;
  struct Row {
    const char* sprite;
    td::Color colour;
  };
  static constexpr Row kRows[] = {
      {"next", {0.18f, 0.62f, 0.31f, 1}},   {"resume", {0.18f, 0.62f, 0.31f, 1}},
      {"skip", {0.95f, 0.55f, 0.12f, 1}},   {"home", {0.12f, 0.44f, 0.82f, 1}},
      {"replay", {0.12f, 0.44f, 0.82f, 1}}, {"pause", {0.10f, 0.12f, 0.16f, 0.55f}}};
  for (const Row& r : kRows)
    if (img.sprite == r.sprite) return {r.colour.r, r.colour.g, r.colour.b, r.colour.a * c.a};
  return {0.12f, 0.44f, 0.82f, c.a};
}

Box to_window(const td::Rect& r, const CanvasMapping& m) {
  return {{m.offset_x + r.x * m.scale, m.offset_y + r.y * m.scale},
          {m.offset_x + (r.x + r.w) * m.scale, m.offset_y + (r.y + r.h) * m.scale}};
}

// Made afresh for each paint_ui call and holds references to its arguments, so it must not be
// kept. mouse is in window pixels, like the boxes it is tested against.
struct Painter {
  ImDrawList& list;
  const CanvasMapping& map;
  const UiFonts& fonts;
  ImVec2 mouse;
  td::GameObject* pressed;
  double now;

  float px(float reference) const { return reference * map.scale; }

  void button(const td::Image& img, const td::Button& btn, const Box& b) {
    const td::GameObject& o = btn.game_object();
    bool usable = btn.can_interact();
    // Tested against the full box, not the shrunk face, so a press near the edge does not lose its
    // hover as the face shrinks.
    bool hover = usable && b.contains(mouse);
    // A pressed button looks down only while the pointer is over it; dragging off raises it again.
    bool down = usable && hover && pressed == &o;
    td::Color base = usable ? button_colour(img) : grey_of(button_colour(img));
    // A 200 by 100 button loses 4 pixels on each side and so becomes 192 by 92. The icon is fitted
    // to this face and shrinks with it.
    Box face = down ? b.shrunk(std::min(b.w(), b.h()) * 0.04f) : b;
    float round = std::min(px(kCorner), face.h() / 2);
    float shade = down ? 0.78f : hover ? 1.12f : 1.0f;
    // A darker edge under the face, a lighter band on its top half.
    list.AddRectFilled({face.min.x, face.min.y + px(4)}, {face.max.x, face.max.y + px(4)},
                       colour(base, 0.55f), round);
    list.AddRectFilled(face.min, face.max, colour(base, shade), round);
    list.AddRectFilled(face.min, {face.max.x, face.min.y + face.h() * 0.45f},
                       IM_COL32(255, 255, 255, down ? 10 : 28), round, ImDrawFlags_RoundCornersTop);
    list.AddRect(face.min, face.max, colour(base, 0.6f), round, 0, px(3));
    if (!img.sprite.empty())
      draw_icon(list, img.sprite, face.min, face.max,
                usable ? IM_COL32(255, 255, 255, 255) : IM_COL32(220, 220, 220, 200));
  }

  void image(const td::Image& img, const Box& b) {
    if (img.color.a <= 0.001f) return;
    bool panel = dynamic_cast<const td::Panel*>(&img) != nullptr;
    // An icon is drawn whole, whatever the fill amount. A sprite name that is not an icon falls
    // through to the plain rectangle below.
    if (!img.sprite.empty() && draw_icon(list, img.sprite, b.min, b.max, colour(img.color))) return;
    float round = panel ? 0 : std::min(px(kCorner * 0.6f), b.h() / 2);
    float fill = img.fill_amount();
    if (fill >= 0.999f) {
      list.AddRectFilled(b.min, b.max, colour(img.color), round);
      return;
    }
    // A bar: a dark track with the filled share in the image's colour.
    list.AddRectFilled(b.min, b.max, IM_COL32(0, 0, 0, 110), round);
    Box f = b;
    switch (img.fill_method) {
      case td::FillMethod::horizontal:
        // Grows from the left: a bar 200 wide at fill 0.25 shows 50.
        f.max.x = b.min.x + b.w() * fill;
        break;
      case td::FillMethod::vertical:
        // Grows from the bottom, so it is the top edge that moves.
        f.min.y = b.max.y - b.h() * fill;
        break;
      case td::FillMethod::radial: {
        float r = std::min(b.w(), b.h()) / 2;
        // Starts at the top and runs clockwise: fill 0.25 ends at the right. The stroke, 0.3 r
        // wide around 0.8 r, spans 0.65 r to 0.95 r and stays inside the box.
        list.PathArcTo(b.centre(), r * 0.8f, -kPi / 2, -kPi / 2 + 2 * kPi * fill, 48);
        list.PathStroke(colour(img.color), 0, r * 0.3f);
        return;
      }
    }
    // Skips a share of half a pixel or less, so an empty bar shows just its track.
    if (f.w() > 0.5f && f.h() > 0.5f) list.AddRectFilled(f.min, f.max, colour(img.color), round);
  }

  void text(const td::Text& t, const Box& b) {
    if (t.text.empty()) return;
    // Text never goes below 10 window pixels: size 30 at scale 0.25 would be 7.5 and becomes 10.
    float size = std::max(10.0f, px(t.font_size));
    ImFont* font = t.font_size >= kTitleFontSize ? fonts.bold : fonts.regular;
    // ImGui takes a wrap width of 0 as no wrapping, so a box without width still passes 1.
    float wrap = std::max(b.w(), 1.0f);
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, t.text.c_str());
    int a = static_cast<int>(t.alignment);
    // Relies on the alignment values running 0 to 8, left to right and then top to bottom: 5 gives
    // fx 1 and fy 0.5, the right edge at middle height. It moves the wrapped block as a whole;
    // lines inside it still start at a common left edge.
    float fx = (a % 3) / 2.0f, fy = (a / 3) / 2.0f;
    ImVec2 at{b.min.x + (b.w() - extent.x) * fx, b.min.y + (b.h() - extent.y) * fy};
    // Light text gets a soft shadow so that it reads over the world.
    float light = 0.3f * t.color.r + 0.59f * t.color.g + 0.11f * t.color.b;
    if (light > 0.5f) {
      float d = std::max(1.0f, size * 0.06f);
      // Goes in before the text itself, or it would cover it. The shadow fades with the text's
      // alpha.
      list.AddText(font, size, {at.x + d, at.y + d},
                   IM_COL32(0, 0, 0, static_cast<int>(150 * t.color.a)), t.text.c_str(), nullptr,
                   wrap);
    }
    list.AddText(font, size, at, colour(t.color), t.text.c_str(), nullptr, wrap);
  }

  void slider(const td::Slider& s, const Box& b) {
    float cy = b.centre().y, t = s.normalized_value();
    float track = std::max(px(10), b.h() * 0.25f);
    // The knob's centre travels the full width, so at either end half of the knob reaches past the
    // box.
    float x = b.min.x + b.w() * t;
    list.AddRectFilled({b.min.x, cy - track / 2}, {b.max.x, cy + track / 2},
                       IM_COL32(40, 44, 52, 200), track / 2);
    list.AddRectFilled({b.min.x, cy - track / 2}, {x, cy + track / 2}, IM_COL32(46, 158, 79, 255),
                       track / 2);
    // This is a radius: a box 60 high at scale 1 gives a track 15 thick and a knob 54 across.
    float knob = std::max(px(16), b.h() * 0.45f);
    bool usable = s.can_interact();
    list.AddCircleFilled({x, cy + px(2)}, knob, IM_COL32(0, 0, 0, 80), 32);
    list.AddCircleFilled({x, cy}, knob,
                         usable ? IM_COL32(250, 250, 250, 255) : IM_COL32(170, 170, 170, 255), 32);
    list.AddCircle({x, cy}, knob, IM_COL32(60, 60, 60, 160), 32, px(2));
  }

  void field(const td::InputField& f, const Box& b) {
    float round = std::min(px(kCorner * 0.6f), b.h() / 2);
    list.AddRectFilled(b.min, b.max, IM_COL32(255, 255, 255, 240), round);
    list.AddRect(b.min, b.max,
                 f.focused() ? IM_COL32(31, 111, 209, 255) : IM_COL32(90, 90, 90, 255), round, 0,
                 px(f.focused() ? 4 : 2));
    const std::string& shown = f.text().empty() ? f.placeholder : f.text();
    float size = std::max(10.0f, px(f.font_size));
    ImVec2 at{b.min.x + px(16), b.centre().y - size / 2};
    list.AddText(fonts.regular, size, at,
                 f.text().empty() ? IM_COL32(0, 0, 0, 110) : IM_COL32(20, 20, 20, 255),
                 shown.c_str());
    // The caret shows for the first 0.55 s of each second, and only in the focused field.
    if (f.focused() && std::fmod(now, 1.0) < 0.55) {
      // Measured on the typed text, not on shown, so the caret stays at the start while the
      // placeholder is visible.
      float cx =
          at.x +
          (f.text().empty() ? 0
                            : fonts.regular->CalcTextSizeA(size, FLT_MAX, 0, f.text().c_str()).x) +
          px(2);
      list.AddLine({cx, at.y}, {cx, at.y + size}, IM_COL32(20, 20, 20, 255), px(3));
    }
  }
};

}  // namespace

void paint_ui(td::Engine& engine, ImDrawList& list, const CanvasMapping& map,
              const UiFonts& fonts) {
  td::UiSystem& ui = td::ui(engine);
  Painter p{
      list, map, fonts, ImGui::GetIO().MousePos, ui.pressed_object(), engine.time().real_time};
  for (const td::UiNode& node : ui.draw_order()) {
    Box b = to_window(node.rect, map);
    td::GameObject& o = *node.object;
    // Looked up once per object, as it decides how the object's images are painted. A button that
    // is disabled leaves a plain image, while one that is enabled but cannot be used is drawn
    // grey.
    auto* btn = o.get_component<td::Button>();
    for (auto& beh : o.behaviours()) {
      if (beh->gone() || !beh->is_active_and_enabled()) continue;
      if (auto* img = dynamic_cast<td::Image*>(beh.get())) {
        if (btn && btn->is_active_and_enabled())
          p.button(*img, *btn, b);
        else
          p.image(*img, b);
      } else if (auto* t = dynamic_cast<td::Text*>(beh.get())) {
        p.text(*t, b);
      } else if (auto* s = dynamic_cast<td::Slider*>(beh.get())) {
        p.slider(*s, b);
      } else if (auto* f = dynamic_cast<td::InputField*>(beh.get())) {
        p.field(*f, b);
      }
    }
  }
}

}  // namespace app::window
