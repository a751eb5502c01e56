/*
 * Passes the anchors, pivot, position and size to the field visitor as [x, y] pairs, without range
 * checks.
 */
#include "platform/ui/rect_transform.h"

#include "platform/ui/ui_fields.h"

namespace td {

void RectTransform::fields(Fields& f) {
  vec2_field(f, "anchor_min", anchor_min);
  vec2_field(f, "anchor_max", anchor_max);
  vec2_field(f, "pivot", pivot);
  vec2_field(f, "position", position);
  vec2_field(f, "size", size);
}

}  // namespace td
