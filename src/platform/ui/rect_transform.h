#pragma once
// Where a UI element sits inside its parent's rectangle (see docs/ui.md for the conventions).
#include "platform/core/behaviour.h"
#include "platform/ui/vec2.h"

namespace td {

class RectTransform : public Behaviour {
  TD_BEHAVIOUR(RectTransform)
 public:
  // Fractions of the parent's rectangle, 0..1 from its top-left corner. Equal min and max pin
  // the element to one point; different ones stretch it with the parent.
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  // The element's own reference point, as a fraction of its size from its top-left corner.
  Vec2 pivot{0.5f, 0.5f};
  // Offset of the pivot from the anchor point, in reference pixels.
  Vec2 position;
  // Size in reference pixels, added to the anchors' span (the whole size when they coincide).
  Vec2 size{100, 100};

  void fields(Fields& f) override;
};

}  // namespace td
