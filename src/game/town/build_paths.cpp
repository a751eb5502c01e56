// Waypoint paths: one along every lane of every road, closed traffic loops through the
// junctions, and a walk on the pavement round every block.
#include <cmath>

#include "game/town/build_context.h"

namespace game::town {

namespace {
constexpr float kWaypointSpacing = 20;  // m between markers on a straight
constexpr int kTurnPoints = 3;          // markers inside a junction on a turn
constexpr float kWalkOffset = 1.2f;     // m outside a block's edge

// Points from `a` to `b`, both included, no further apart than the spacing.
void straight(std::vector<td::Vec3>& out, td::Vec3 a, td::Vec3 b) {
  // Points lie within kMaxCoordinate of the origin: at most about 710 steps, well inside an int.
  const int steps = std::max(1, static_cast<int>(std::ceil(td::distance(a, b) / kWaypointSpacing)));
  for (int i = 0; i <= steps; ++i)
    out.push_back(td::lerp(a, b, static_cast<float>(i) / static_cast<float>(steps)));
}

// The lane `k` of the lanes along `s`, from its start to its end.
std::pair<td::Vec3, td::Vec3> lane_ends(const Layout& l, const Span& s, int k) {
  const td::Vec3 off = s.right * lane_offset(l, k);
  return {s.start + off, s.end + off};
}

// The leg of a loop from junction `a` to `b`, seen in that direction.
Span leg(const Layout& l, const std::string& a, const std::string& b) {
  const Road& r = *l.road_between(a, b);
  const Span s = span(l, r);
  return r.from == a ? s : reversed(s);
}
}  // namespace

void build_lanes(Build& b, json& into) {
  const Layout& l = b.layout;
  for (const Road& r : l.roads) {
    const Span forward = span(l, r);
    const Span ways[2] = {forward, reversed(forward)};
    const char* names[2] = {"fwd", "back"};
    for (int w = 0; w < 2; ++w) {
      for (int k = 0; k < r.lanes / 2; ++k) {
        const auto [a, e] = lane_ends(l, ways[w], k);
        std::vector<td::Vec3> points;
        straight(points, a, e);
        const std::string id = "town.lane." + r.id + "." + names[w] + std::to_string(k);
        into.push_back(
            waypoint_path(b, id, "Lane_" + r.id + "_" + names[w] + std::to_string(k), points));
        b.town.lanes.push_back(id);
      }
    }
  }
}

void build_loops(Build& b, json& into) {
  const Layout& l = b.layout;
  for (const Loop& loop : l.loops) {
    std::vector<td::Vec3> points;
    const size_t n = loop.through.size();
    for (size_t i = 0; i < n; ++i) {
      const Span in = leg(l, loop.through[i], loop.through[(i + 1) % n]);
      const Span out = leg(l, loop.through[(i + 1) % n], loop.through[(i + 2) % n]);
      const auto [a, e] = lane_ends(l, in, 0);
      straight(points, a, e);
      // Through the junction: a curve from this lane's end to the next lane's start, bent
      // round the corner where the two lane lines cross.
      const td::Vec3 next = lane_ends(l, out, 0).first;
      const float turn = td::dot(in.dir, out.dir);
      if (turn > 0.99f) continue;  // straight on: the next leg's first marker is enough
      const td::Vec3 corner = turn < -0.99f ? (e + next) * 0.5f + in.dir * l.lane_width
                                            : e + in.dir * td::dot(next - e, in.dir);
      for (int k = 1; k <= kTurnPoints; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(kTurnPoints + 1);
        points.push_back(td::lerp(td::lerp(e, corner, t), td::lerp(corner, next, t), t));
      }
    }
    const std::string id = "town.loop." + loop.id;
    into.push_back(waypoint_path(b, id, "Loop_" + loop.id, points));
    b.town.loops.push_back(id);
  }
}

void build_walks(Build& b, json& into) {
  for (const Block& block : b.layout.blocks) {
    const Rect r = Rect{block.min_x, block.min_z, block.max_x, block.max_z}.grown(kWalkOffset);
    // Anticlockwise seen from above, corners included.
    const td::Vec3 corners[] = {
        {r.min_x, 0, r.min_z}, {r.max_x, 0, r.min_z}, {r.max_x, 0, r.max_z}, {r.min_x, 0, r.max_z}};
    std::vector<td::Vec3> points;
    for (int i = 0; i < 4; ++i) {
      straight(points, corners[i], corners[(i + 1) % 4]);
      points.pop_back();  // the next side starts there
    }
    const std::string id = "town.walk." + block.id;
    into.push_back(waypoint_path(b, id, "Walk_" + block.id, points));
    b.town.walks.push_back(id);
  }
}

}  // namespace game::town
