#pragma once
// A driving route: a polyline of points, open or closed. Geometry is worked out on the ground
// plane (x, z); heights are carried along.
#include <vector>

#include "platform/core/math.h"

namespace td {

struct RoutePosition {
  int segment = 0;   // from point `segment` to the next
  float t = 0;       // [0, 1] along it
  Vec3 point;        // the nearest point on the route
  float offset = 0;  // m from the query point to `point`, on the ground plane
};

class Route {
 public:
  Route() = default;
  Route(std::vector<Vec3> points, bool loop);

  size_t size() const { return points_.size(); }
  bool loop() const { return loop_; }
  int segments() const;
  const std::vector<Vec3>& points() const { return points_; }
  // Replaces the points in place, keeping their storage: `fill` appends to the emptied list.
  // For a route rebuilt every physics step from objects that may move.
  template <class Fill>
  void refill(bool loop, Fill&& fill) {
    points_.clear();
    loop_ = loop;
    fill(points_);
  }

  // The nearest point among `window` segments from `hint` onwards and one before it.
  RoutePosition locate(Vec3 p, int hint, int window = 4) const;
  // The point `distance` metres further along; an open route stops at its last point.
  Vec3 ahead(const RoutePosition& from, float distance) const;
  // Radians the route turns over the next `distance` metres (absolute, summed per bend).
  float turn_ahead(const RoutePosition& from, float distance) const;
  // Metres left to the end of an open route (loops: a large number).
  float remaining(const RoutePosition& from) const;
  // Metres along the route from its first point to `at` (loops: within the lap).
  float along(const RoutePosition& at) const;

 private:
  Vec3 a(int seg) const { return points_[seg]; }
  Vec3 b(int seg) const { return points_[(seg + 1) % points_.size()]; }
  float length(int seg) const;

  std::vector<Vec3> points_;
  bool loop_ = false;
};

}  // namespace td
