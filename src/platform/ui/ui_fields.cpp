/*
 * Carries vectors and colours through the field visitor as lists of floats, copying a list back
 * only when its length is accepted.
 */
#include "platform/ui/ui_fields.h"

#include <algorithm>
#include <vector>

namespace td {

void vec2_field(Fields& f, const char* name, Vec2& v) {
  std::vector<float> xy{v.x, v.y};
  f(name, xy);
  if (xy.size() != 2) return f.invalid(name, "expected [x, y]");
  v = {xy[0], xy[1]};
}

void color_field(Fields& f, const char* name, Color& c) {
  const std::vector<float> before{c.r, c.g, c.b, c.a};
  std::vector<float> rgba = before;
  f(name, rgba);
  if (rgba == before) return;  // written out, or absent from the file
  if (rgba.size() != 3 && rgba.size() != 4)
    return f.invalid(name, "expected [r, g, b] or [r, g, b, a]");
  for (float& x : rgba) x = std::clamp(x, 0.0f, 1.0f);
  // Three numbers mean an opaque colour: [1, 0, 0] sets alpha to 1, whatever it was before.
  c = {rgba[0], rgba[1], rgba[2], rgba.size() == 4 ? rgba[3] : 1.0f};
}

}  // namespace td
