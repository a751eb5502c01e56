/*
 * Flattens the active UI into a back-to-front list and searches that list for the element under
 * the pointer. Top-level canvases are gathered and sorted first, then each tree is walked with the
 * parent's placement handed down, so an element's rectangle builds on work already done. Hit
 * testing builds a fresh list on each call and keeps nothing between calls.
 */
#include "platform/ui/draw_order.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/pointer.h"

namespace td {

namespace {
struct CanvasRoot {
  GameObject* object;
  int32_t sort_order;
};

void find_canvases(GameObject* o, std::vector<CanvasRoot>& out) {
  if (!o->active_self() || o->gone()) return;
  if (Canvas* c = o->get_component<Canvas>()) {
    // A disabled canvas hides its whole tree: the search stops here either way, so a canvas nested
    // inside is not promoted to a root.
    if (c->enabled()) out.push_back({o, c->sort_order});
    return;  // canvases below this one are plain elements of it
  }
  for (GameObject* child : o->children()) find_canvases(child, out);
}

void walk(GameObject* o, const Placement& parent, bool is_root, Vec2 canvas_size,
          std::vector<UiNode>& out) {
  if (!o->active_self() || o->gone()) return;
  Placement here = is_root ? screen_placement(canvas_size) : place_child(*o, parent);
  out.push_back({o, here.screen_rect()});
  for (GameObject* child : o->children()) walk(child, here, false, canvas_size, out);
}
}  // namespace

std::vector<UiNode> draw_order(const Engine& engine, Vec2 canvas_size) {
  std::vector<CanvasRoot> canvases;
  for (GameObject* r : engine.roots()) find_canvases(r, canvases);
  // Stability keeps ties in hierarchy order: sort orders 1, 0, 1 become 0, then the first 1, then
  // the second.
  std::stable_sort(canvases.begin(), canvases.end(), [](const CanvasRoot& a, const CanvasRoot& b) {
    return a.sort_order < b.sort_order;
  });
  std::vector<UiNode> out;
  for (const CanvasRoot& c : canvases) walk(c.object, {}, true, canvas_size, out);
  return out;
}

bool is_pointer_target(const GameObject& object) {
  for (auto& b : object.behaviours()) {
    if (b->gone() || !b->is_active_and_enabled()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(b.get()); g && g->raycast_target) return true;
    if (dynamic_cast<const PointerHandler*>(b.get())) return true;
  }
  return false;
}

GameObject* hit_test(const Engine& engine, Vec2 canvas_size, Vec2 point) {
  std::vector<UiNode> nodes = draw_order(engine, canvas_size);
  // Walks backwards because the last element drawn lies on top; elements that do not catch the
  // pointer are passed over.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if (it->rect.contains(point) && is_pointer_target(*it->object)) return it->object;
  return nullptr;
}

}  // namespace td
