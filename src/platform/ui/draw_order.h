#pragma once
// The UI as the front end sees it: every element on a top-level canvas, back to front, with
// its rectangle. Canvases stack by sort order (ties keep hierarchy order); within one, parents
// come before their children and earlier siblings before later ones.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/vec2.h"

namespace td {

struct UiNode {
  GameObject* object;
  Rect rect;  // canvas reference pixels
};

// Objects active in the hierarchy only.
std::vector<UiNode> draw_order(const Engine& engine, Vec2 canvas_size);

// Catches the pointer: an enabled graphic with raycast_target, or an enabled pointer handler.
bool is_pointer_target(const GameObject& object);

// The top-most pointer target containing `point`, or null.
GameObject* hit_test(const Engine& engine, Vec2 canvas_size, Vec2 point);

}  // namespace td
