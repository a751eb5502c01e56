#include "app/window/ui_painter.h"

#include <imgui.h>

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace app::window {
namespace {

constexpr float kPi = 3.14159265f;

ImU32 colour(const td::Color& c, float dim = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r * dim, c.g * dim, c.b * dim, c.a));
}

struct Box {
  ImVec2 min, max;
};

Box to_window(const td::Rect& r, const CanvasMapping& m) {
  return {{m.offset_x + r.x * m.scale, m.offset_y + r.y * m.scale},
          {m.offset_x + (r.x + r.w) * m.scale, m.offset_y + (r.y + r.h) * m.scale}};
}

void paint_image(ImDrawList& list, const td::Image& img, const Box& b) {
  float fill = img.fill_amount();
  Box f = b;
  switch (img.fill_method) {
    case td::FillMethod::horizontal:
      f.max.x = b.min.x + (b.max.x - b.min.x) * fill;
      break;
    case td::FillMethod::vertical:
      f.min.y = b.max.y - (b.max.y - b.min.y) * fill;
      break;
    case td::FillMethod::radial:
      break;  // drawn whole; the share shows as an arc below
  }
  list.AddRectFilled(f.min, f.max, colour(img.color), 4.0f);
  if (img.fill_method == td::FillMethod::radial && fill < 1) {
    ImVec2 c{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
    float r = std::min(b.max.x - b.min.x, b.max.y - b.min.y) / 2;
    list.PathArcTo(c, r, -kPi / 2, -kPi / 2 + 2 * kPi * fill, 32);
    list.PathStroke(IM_COL32(255, 255, 255, 200), 0, 3.0f);
  }
  if (!img.sprite.empty() && b.max.x - b.min.x > 40) {
    // Pictures are named, not drawn: show the name faintly.
    list.AddText(ImVec2(b.min.x + 4, b.min.y + 2), IM_COL32(0, 0, 0, 90), img.sprite.c_str());
  }
}

void paint_text(ImDrawList& list, const td::Text& t, const Box& b, float scale) {
  if (t.text.empty()) return;
  float size = std::max(8.0f, t.font_size * scale);
  ImFont* font = ImGui::GetFont();
  ImVec2 extent = font->CalcTextSizeA(size, b.max.x - b.min.x, b.max.x - b.min.x, t.text.c_str());
  int a = static_cast<int>(t.alignment);
  float fx = (a % 3) / 2.0f, fy = (a / 3) / 2.0f;
  ImVec2 at{b.min.x + (b.max.x - b.min.x - extent.x) * fx,
            b.min.y + (b.max.y - b.min.y - extent.y) * fy};
  list.AddText(font, size, at, colour(t.color), t.text.c_str(), nullptr, b.max.x - b.min.x);
}

}  // namespace

void paint_ui(td::Engine& engine, ImDrawList& list, const CanvasMapping& map) {
  ImVec2 mouse = ImGui::GetIO().MousePos;
  for (const td::UiNode& node : td::ui(engine).draw_order()) {
    Box b = to_window(node.rect, map);
    td::GameObject& o = *node.object;
    for (auto& beh : o.behaviours()) {
      if (beh->gone() || !beh->is_active_and_enabled()) continue;
      if (auto* img = dynamic_cast<td::Image*>(beh.get())) {
        paint_image(list, *img, b);
      } else if (auto* t = dynamic_cast<td::Text*>(beh.get())) {
        paint_text(list, *t, b, map.scale);
      } else if (auto* s = dynamic_cast<td::Slider*>(beh.get())) {
        float x = b.min.x + (b.max.x - b.min.x) * s->normalized_value();
        float cy = (b.min.y + b.max.y) / 2;
        list.AddLine(ImVec2(b.min.x, cy), ImVec2(b.max.x, cy), IM_COL32(220, 220, 220, 255), 4);
        list.AddCircleFilled(ImVec2(x, cy), (b.max.y - b.min.y) / 2, IM_COL32(250, 200, 40, 255));
      } else if (auto* f = dynamic_cast<td::InputField*>(beh.get())) {
        list.AddRect(b.min, b.max,
                     f->focused() ? IM_COL32(250, 200, 40, 255) : IM_COL32(40, 40, 40, 255), 4, 0,
                     2);
        const std::string& shown = f->text().empty() ? f->placeholder : f->text();
        list.AddText(
            nullptr, std::max(8.0f, f->font_size * map.scale), ImVec2(b.min.x + 8, b.min.y + 4),
            f->text().empty() ? IM_COL32(0, 0, 0, 110) : IM_COL32(0, 0, 0, 255), shown.c_str());
      } else if (auto* btn = dynamic_cast<td::Button*>(beh.get())) {
        bool hover =
            mouse.x >= b.min.x && mouse.x <= b.max.x && mouse.y >= b.min.y && mouse.y <= b.max.y;
        if (!btn->interactable()) {
          list.AddRectFilled(b.min, b.max, IM_COL32(0, 0, 0, 90), 4);
        } else if (hover) {
          list.AddRect(b.min, b.max, IM_COL32(255, 220, 60, 255), 4, 0, 3);
        }
      }
    }
  }
}

}  // namespace app::window
