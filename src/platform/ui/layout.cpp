/*
 * Turns anchors, pivots and scales into rectangles on the canvas. Each step places an element in
 * its parent's unscaled space and carries a separate scale and offset, which screen_rect applies
 * at the end. A single lookup recurses up to the top-level canvas and places each level on the way
 * back down.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace td {

Rect Placement::screen_rect() const {
  float x0 = layout.x * scale.x + offset.x;
  float x1 = (layout.x + layout.w) * scale.x + offset.x;
  float y0 = layout.y * scale.y + offset.y;
  float y1 = (layout.y + layout.h) * scale.y + offset.y;
  // A negative scale swaps the edges, so the smaller one becomes the origin and the size stays
  // positive.
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Placement screen_placement(Vec2 canvas_size) {
  return {{0, 0, canvas_size.x, canvas_size.y}};
}

Placement place_child(const GameObject& object, const Placement& parent) {
  const Rect& p = parent.layout;
  Placement out;
  Vec2 pivot{0.5f, 0.5f};
  if (const auto* rt = object.get_component<RectTransform>()) {
    float ax0 = p.x + rt->anchor_min.x * p.w, ax1 = p.x + rt->anchor_max.x * p.w;
    float ay0 = p.y + rt->anchor_min.y * p.h, ay1 = p.y + rt->anchor_max.y * p.h;
    float w = (ax1 - ax0) + rt->size.x;
    float h = (ay1 - ay0) + rt->size.y;
    // With a parent 200 wide at x 0, both anchors and the pivot at 0.5, size 100 and position 10,
    // px is 110 and the left edge lands at 60.
    float px = ax0 + rt->pivot.x * (ax1 - ax0) + rt->position.x;
    float py = ay0 + rt->pivot.y * (ay1 - ay0) + rt->position.y;
    out.layout = {px - rt->pivot.x * w, py - rt->pivot.y * h, w, h};
    pivot = rt->pivot;
  } else {
    out.layout = p;
  }
  Vec3 s = object.local_scale();
  Vec2 pv{out.layout.x + pivot.x * out.layout.w, out.layout.y + pivot.y * out.layout.h};
  out.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  // Keeps the pivot fixed under scaling: with an unscaled parent, a pivot at 100 and scale 2 give
  // offset -100, and 100 * 2 - 100 is 100 again.
  out.offset = {parent.scale.x * (pv.x - pv.x * s.x) + parent.offset.x,
                parent.scale.y * (pv.y - pv.y * s.y) + parent.offset.y};
  return out;
}

namespace {
Placement place(const GameObject& object, Vec2 canvas_size) {
  // A top-level canvas is the screen, whatever its own rectangle or scale says.
  if (is_canvas_root(object)) return screen_placement(canvas_size);
  Placement parent =
      object.parent() ? place(*object.parent(), canvas_size) : screen_placement(canvas_size);
  return place_child(object, parent);
}
}  // namespace

Rect layout_rect(const GameObject& object, Vec2 canvas_size) {
  return place(object, canvas_size).screen_rect();
}

}  // namespace td
