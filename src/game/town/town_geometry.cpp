/*
 * Works out where junctions, roads and lanes lie on the ground from the layout's centre points and
 * lane counts. A junction's square is sized from the roads that meet there, and a road's span is
 * what remains between two squares, so widening one road can shorten its neighbours. Roads find
 * their junctions by id and the result is dereferenced unchecked, so both ids must exist before
 * span or road_length is called.
 */
#include "game/town/town_geometry.h"

#include <algorithm>
#include <cmath>

namespace game::town {

bool overlaps(const Rect& a, const Rect& b) {
  return a.min_x < b.max_x && b.min_x < a.max_x && a.min_z < b.max_z && b.min_z < a.max_z;
}

td::Vec3 position(const Junction& j) {
  return {j.x, 0, j.z};
}

float half_width(const Layout& l, const Road& r) {
  return static_cast<float>(r.lanes) * l.lane_width / 2;
}

float junction_half(const Layout& l, const Junction& j) {
  float h = l.lane_width;  // a junction with one narrow road still has room to turn
  for (const Road& r : l.roads)
    if (r.from == j.id || r.to == j.id) h = std::max(h, half_width(l, r));
  return h;
}

Span span(const Layout& l, const Road& r) {
  const Junction& a = *l.junction(r.from);
  const Junction& b = *l.junction(r.to);
  const td::Vec3 pa = position(a), pb = position(b);
  Span s;
  s.dir = (pb - pa).normalized();
  // A road running north, dir (0, 0, 1), gets right (1, 0, 0), which is east.
  s.right = {s.dir.z, 0, -s.dir.x};
  s.start = pa + s.dir * junction_half(l, a);
  s.end = pb - s.dir * junction_half(l, b);
  s.length = td::distance(s.start, s.end);
  s.half_width = half_width(l, r);
  return s;
}

Span reversed(const Span& s) {
  Span r = s;
  std::swap(r.start, r.end);
  r.dir = -s.dir;
  r.right = -s.right;
  return r;
}

float road_length(const Layout& l, const Road& r) {
  const Junction& a = *l.junction(r.from);
  const Junction& b = *l.junction(r.to);
  // Unlike span's length this goes negative when the squares overlap: centres 5 m apart with
  // halves of 3.5 m give -2, so a minimum length check still catches them.
  return td::distance(position(a), position(b)) - junction_half(l, a) - junction_half(l, b);
}

td::Vec3 oriented(const Span& s, float along, float height, float across) {
  // Absolute values keep the size positive whichever way the road runs.
  return {std::fabs(s.dir.x) * along + std::fabs(s.right.x) * across, height,
          std::fabs(s.dir.z) * along + std::fabs(s.right.z) * across};
}

namespace {
Rect around(td::Vec3 a, td::Vec3 b, td::Vec3 across) {
  const td::Vec3 p[4] = {a + across, a - across, b + across, b - across};
  Rect r{p[0].x, p[0].z, p[0].x, p[0].z};
  for (const td::Vec3& q : p) {
    r.min_x = std::min(r.min_x, q.x);
    r.max_x = std::max(r.max_x, q.x);
    r.min_z = std::min(r.min_z, q.z);
    r.max_z = std::max(r.max_z, q.z);
  }
  return r;
}
}  // namespace

Rect carriageway(const Layout& l, const Road& r) {
  const Span s = span(l, r);
  return around(s.start, s.end, s.right * s.half_width);
}

Rect road_with_pavements(const Layout& l, const Road& r) {
  const Span s = span(l, r);
  return around(s.start, s.end, s.right * (s.half_width + l.pavement_width));
}

Rect junction_area(const Layout& l, const Junction& j) {
  const float h = junction_half(l, j);
  return {j.x - h, j.z - h, j.x + h, j.z + h};
}

Rect junction_with_pavements(const Layout& l, const Junction& j) {
  return junction_area(l, j).grown(l.pavement_width);
}

Rect bounds(const Layout& l) {
  // Starting from the default Rect would pull the origin into the bounds of a town that lies away
  // from it.
  bool first = true;
  Rect out;
  auto add = [&](const Rect& r) {
    if (first) {
      out = r;
      first = false;
      return;
    }
    out.min_x = std::min(out.min_x, r.min_x);
    out.min_z = std::min(out.min_z, r.min_z);
    out.max_x = std::max(out.max_x, r.max_x);
    out.max_z = std::max(out.max_z, r.max_z);
  };
  for (const Junction& j : l.junctions) add(junction_with_pavements(l, j));
  for (const Block& b : l.blocks) add({b.min_x, b.min_z, b.max_x, b.max_z});
  return out;
}

float lane_offset(const Layout& l, int k) {
  // With 3.5 m lanes, lane 0 is centred at 1.75 m and lane 1 at 5.25 m.
  return (static_cast<float>(k) + 0.5f) * l.lane_width;
}

}  // namespace game::town
