#pragma once
// A strip that the player drags sideways: each drag move shifts the content's position by the
// pointer's horizontal movement, held between two limits. Items inside that should not take
// the drag themselves leave raycast_target off.
#include "platform/core/behaviour.h"
#include "platform/ui/pointer.h"

namespace td {

class RectTransform;

class ScrollView : public Behaviour, public PointerHandler {
  TD_BEHAVIOUR(ScrollView)
 public:
  Ref<RectTransform> content;
  // The content's position.x may go from min_x to max_x (reference pixels, min_x <= max_x).
  float min_x = 0;
  float max_x = 0;

  // Moves the content by `dx` pixels, within the limits.
  void scroll_by(float dx);

  void on_drag(const PointerEvent& e) override { scroll_by(e.delta.x); }
  void fields(Fields& f) override;
};

}  // namespace td
