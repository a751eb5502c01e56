#pragma once
// The root of a UI tree: covers the whole screen; its sort order stacks it among the others.
#include "platform/core/behaviour.h"

namespace td {

class Canvas : public Behaviour {
  TD_BEHAVIOUR(Canvas)
 public:
  int32_t sort_order = 0;  // higher canvases are drawn over lower ones

  void fields(Fields& f) override { f("sort_order", sort_order); }
};

// The top-level Canvas the object is drawn on, or null when it is on none. A Canvas below
// another one is a plain element of the outer one.
Canvas* canvas_of(const GameObject& object);
// Holds a Canvas and sits below no other canvas.
bool is_canvas_root(const GameObject& object);

}  // namespace td
