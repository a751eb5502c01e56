/*
 * Climbs the parent chain to find an object's outermost canvas, so a canvas nested in another
 * never counts as a root.
 */
#include "platform/ui/canvas.h"

namespace td {

Canvas* canvas_of(const GameObject& object) {
  Canvas* top = nullptr;
  for (const GameObject* o = &object; o; o = o->parent())
    if (Canvas* c = o->get_component<Canvas>()) top = c;
  return top;
}

bool is_canvas_root(const GameObject& object) {
  return object.get_component<Canvas>() && !(object.parent() && canvas_of(*object.parent()));
}

}  // namespace td
