#pragma once
// Plan geometry of the town: rectangles on the ground and where roads, lanes and junctions lie.
#include "game/town/town_layout.h"
#include "platform/core/math.h"

namespace game::town {

// A carriageway shorter than this between its junctions is a layout fault.
inline constexpr float kMinRoadLength = 10;  // m

struct Rect {
  float min_x = 0, min_z = 0, max_x = 0, max_z = 0;
  float width() const { return max_x - min_x; }  // along x
  float depth() const { return max_z - min_z; }  // along z
  td::Vec3 centre(float y = 0) const { return {(min_x + max_x) / 2, y, (min_z + max_z) / 2}; }
  Rect grown(float by) const { return {min_x - by, min_z - by, max_x + by, max_z + by}; }
};

// True when the two share area (touching edges do not count).
bool overlaps(const Rect& a, const Rect& b);

td::Vec3 position(const Junction& j);
// Half the carriageway's width.
float half_width(const Layout& l, const Road& r);
// Half the side of a junction's square: its widest road's half width.
float junction_half(const Layout& l, const Junction& j);

// A road's carriageway as it runs from `from` to `to`.
struct Span {
  td::Vec3 start, end;  // on the centre line, at the junctions' edges
  td::Vec3 dir;         // unit, from start to end
  td::Vec3 right;       // unit, to the right of dir (traffic keeps right)
  float length = 0;
  float half_width = 0;
};
Span span(const Layout& l, const Road& r);
// The same road seen from its other end.
Span reversed(const Span& s);
float road_length(const Layout& l, const Road& r);
// A box size in world axes for something `along` the span's direction and `across` it.
td::Vec3 oriented(const Span& s, float along, float height, float across);

Rect carriageway(const Layout& l, const Road& r);
Rect road_with_pavements(const Layout& l, const Road& r);
Rect junction_area(const Layout& l, const Junction& j);
Rect junction_with_pavements(const Layout& l, const Junction& j);
// Everything the layout covers, junctions and blocks included.
Rect bounds(const Layout& l);

// The centre of lane `k` (0 nearest the centre line) of the lanes running along `s`.
float lane_offset(const Layout& l, int k);

}  // namespace game::town
