#pragma once
// Rectangles of UI elements on the canvas, in reference pixels, origin top-left, y down.
#include "platform/core/object.h"
#include "platform/ui/vec2.h"

namespace td {

// The element's rectangle given the canvas size. An object without a RectTransform fills its
// parent; an object's local scale (x, y) scales it, and its children, about its pivot.
Rect layout_rect(const GameObject& object, Vec2 canvas_size);

// One step of the layout, for walks that place a whole tree in one pass: an element's
// rectangle in its parent's unscaled space, and the scale and offset carrying that space onto
// the canvas (ancestors' scales included).
struct Placement {
  Rect layout;
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};
  Rect screen_rect() const;
};
Placement screen_placement(Vec2 canvas_size);
Placement place_child(const GameObject& object, const Placement& parent);

}  // namespace td
