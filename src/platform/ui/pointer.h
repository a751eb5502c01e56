#pragma once
// Pointer input for UI elements. A behaviour that wants pointer events (a drag area, a button)
// also derives from PointerHandler; the UI system finds it on the object under the pointer,
// or on the nearest ancestor that has one.
#include "platform/ui/vec2.h"

namespace td {

struct PointerEvent {
  Vec2 position;  // canvas reference pixels, origin top-left
  Vec2 delta;     // movement since the previous event of this press
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void on_pointer_down(const PointerEvent&) {}
  // Every pointer move while pressed, sent to the element the press began on.
  virtual void on_drag(const PointerEvent&) {}
  virtual void on_pointer_up(const PointerEvent&) {}
  // Released over the same element that was pressed.
  virtual void on_pointer_click(const PointerEvent&) {}
};

}  // namespace td
