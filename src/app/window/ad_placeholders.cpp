/*
 * Draws placeholders for the adverts the network reports on screen and takes presses while one
 * covers the game. paint_ads fills, hatches, frames and labels each one, while press_ads closes a
 * cover; both get the button's place from close_box, so they need the same width. Any format other
 * than a banner covers the whole window.
 */
#include "app/window/ad_placeholders.h"

#include <imgui.h>

#include <string>

#include "platform/ads/ad_network.h"

namespace app::window {
namespace {

constexpr float kCloseBox = 56;  // px, the close button's side

struct Box {
  ImVec2 min, max;
};

// Where a banner of w x h sits for its position.
Box banner_box(td::ads::Position p, float w, float h, float sw, float sh) {
  using P = td::ads::Position;
  // Starts centred on both axes, then each edge or corner position overrides what it needs. A 320
  // x 50 banner at the bottom of a 1280 x 720 window gets x 480 and y 670.
  float x = (sw - w) / 2, y = (sh - h) / 2;
  if (p == P::top || p == P::top_left || p == P::top_right) y = 0;
  if (p == P::bottom || p == P::bottom_left || p == P::bottom_right) y = sh - h;
  if (p == P::top_left || p == P::bottom_left) x = 0;
  if (p == P::top_right || p == P::bottom_right) x = sw - w;
  return {{x, y}, {x + w, y + h}};
}

Box close_box(float width) {
  // Sits 16 px in from the top right corner: for a width of 1280 it spans x 1208 to 1264 and y 16
  // to 72.
  return {{width - kCloseBox - 16, 16}, {width - 16, 16 + kCloseBox}};
}

// Diagonal hatching keeps a placeholder from being mistaken for the game's own UI.
void hatch(ImDrawList& list, const Box& b, ImU32 colour) {
  list.PushClipRect(b.min, b.max, true);
  float h = b.max.y - b.min.y;
  // Starts one box height left of the box because each line leans right by that much as it rises;
  // the clip trims the overhang.
  for (float x = b.min.x - h; x < b.max.x; x += 18)
    list.AddLine({x, b.max.y}, {x + h, b.min.y}, colour, 2);
  list.PopClipRect();
}

}  // namespace

void size_ad_screen(td::Engine& engine, int width, int height) {
  // The lower bound keeps a window reported as 0 wide or high from giving the network an empty
  // screen.
  td::ads::network(engine).set_screen_size(std::clamp(width, 1, 8192), std::clamp(height, 1, 8192));
}

void paint_ads(td::Engine& engine, ImDrawList& list, ImFont* font, float width, float height) {
  for (const td::ads::OnScreen& ad : td::ads::network(engine).on_screen()) {
    bool full = ad.format != td::ads::Format::banner;
    Box b = full ? Box{{0, 0}, {width, height}}
                 : banner_box(ad.position, static_cast<float>(ad.width),
                              static_cast<float>(ad.height), width, height);
    // Presses pass through a banner to the game's UI under it, so that UI shows through too.
    list.AddRectFilled(b.min, b.max,
                       full ? IM_COL32(28, 30, 36, 250) : IM_COL32(235, 235, 225, 150));
    hatch(list, b, full ? IM_COL32(255, 255, 255, 18) : IM_COL32(0, 0, 0, 22));
    list.AddRect(b.min, b.max, IM_COL32(255, 170, 0, 255), 0, 0, 3);
    std::string label =
        ad.consent_form ? "Consent form (simulated)"
                        : std::string("Advert  ") + td::ads::format_name(ad.format) + "  " +
                              (full ? std::string("full screen")
                                    : std::to_string(ad.width) + " x " + std::to_string(ad.height));
    // Banner text shrinks with the box: 50 high gives 22.5, and the 24 cap takes over above about
    // 53.
    float size = full ? 40 : std::min(24.0f, (b.max.y - b.min.y) * 0.45f);
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, label.c_str());
    ImVec2 at{(b.min.x + b.max.x - extent.x) / 2, (b.min.y + b.max.y - extent.y) / 2};
    list.AddText(font, size, at, full ? IM_COL32(255, 255, 255, 235) : IM_COL32(40, 40, 40, 255),
                 label.c_str());
    if (full) {
      list.AddText(font, 22, {at.x, at.y + size + 12}, IM_COL32(255, 255, 255, 150),
                   ad.unit.c_str());
      Box c = close_box(width);
      list.AddRectFilled(c.min, c.max, IM_COL32(255, 255, 255, 40), 8);
      float m = kCloseBox * 0.3f;
      list.AddLine({c.min.x + m, c.min.y + m}, {c.max.x - m, c.max.y - m},
                   IM_COL32(255, 255, 255, 230), 4);
      list.AddLine({c.max.x - m, c.min.y + m}, {c.min.x + m, c.max.y - m},
                   IM_COL32(255, 255, 255, 230), 4);
    }
  }
}

bool press_ads(td::Engine& engine, float x, float y, float width, float /*height*/) {
  td::ads::Network& net = td::ads::network(engine);
  // With nothing covering the game, the press is left to the caller.
  if (!net.covering()) return false;
  Box c = close_box(width);
  if (x >= c.min.x && x <= c.max.x && y >= c.min.y && y <= c.max.y) net.close_cover();
  return true;
}

}  // namespace app::window
