/*
 * Checks the scroll limits when fields are visited and clamps each sideways step to them.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"

namespace td {

void ScrollView::fields(Fields& f) {
  f("content", content);
  f("min_x", min_x);
  f("max_x", max_x);
  // Written as a negation so that a NaN limit is refused too.
  if (!(min_x <= max_x)) f.invalid("max_x", "must not be below min_x");
}

void ScrollView::scroll_by(float dx) {
  if (!std::isfinite(dx)) return;
  RectTransform& rt = *content;
  rt.position.x = std::clamp(rt.position.x + dx, min_x, max_x);
}

}  // namespace td
