/*
 * Projects points onto a polyline and walks along it, measuring distances on the ground plane
 * while returned points keep interpolated heights. locate() produces a RoutePosition, and the
 * methods after it start from one. Refilling the route can leave an older position's segment out
 * of range, so locate again after a refill.
 */
#include "platform/vehicle/route.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace td {

namespace {
Vec3 flat(Vec3 v) {
  return {v.x, 0, v.z};
}
constexpr float kFar = 1e9f;
}  // namespace

Route::Route(std::vector<Vec3> points, bool loop) : points_(std::move(points)), loop_(loop) {}

int Route::segments() const {
  int n = static_cast<int>(points_.size());
  if (n < 2) return 0;
  return loop_ ? n : n - 1;
}

float Route::length(int seg) const {
  return flat(b(seg) - a(seg)).length();
}

RoutePosition Route::locate(Vec3 p, int hint, int window) const {
  RoutePosition best;
  int n = segments();
  if (n == 0) {
    if (!points_.empty()) best.point = points_[0];
    best.offset = flat(p - best.point).length();
    return best;
  }
  float best_d = std::numeric_limits<float>::max();
  for (int k = -1; k < window; ++k) {
    int seg = hint + k;
    if (loop_) {
      // The double modulo also handles negative numbers: with n = 5, hint 0 and k = -1, -1 % 5 is
      // -1, then (-1 + 5) % 5 gives 4, the closing segment.
      seg = ((seg % n) + n) % n;
    } else if (seg < 0 || seg >= n) {
      continue;
    }
    Vec3 ab = flat(b(seg) - a(seg));
    float len2 = ab.length_squared();
    float t = len2 > 0 ? std::clamp(dot(flat(p - a(seg)), ab) / len2, 0.0f, 1.0f) : 0.0f;
    Vec3 q = lerp(a(seg), b(seg), t);
    float d = flat(p - q).length();
    // The small margin lets the segment tried first keep a near tie, so rounding at a shared
    // corner does not flip the result to the next one.
    if (d < best_d - 1e-6f) {
      best_d = d;
      best = {seg, t, q, d};
    }
  }
  return best;
}

Vec3 Route::ahead(const RoutePosition& from, float distance) const {
  int n = segments();
  if (n == 0) return from.point;
  int seg = from.segment;
  float t = from.t;
  // Bounds the walk round a loop to 4n + 4 segments, however large the distance.
  for (int guard = 0; guard < 4 * n + 4; ++guard) {
    float len = length(seg);
    float left = len * (1 - t);
    if (distance <= left || len <= 0) {
      float tt = len > 0 ? t + distance / len : 1;
      return lerp(a(seg), b(seg), std::min(tt, 1.0f));
    }
    distance -= left;
    if (!loop_ && seg == n - 1) return b(seg);
    seg = (seg + 1) % n;
    t = 0;
  }
  return b(seg);
}

float Route::turn_ahead(const RoutePosition& from, float distance) const {
  int n = segments();
  if (n < 2) return 0;
  float turned = 0;
  int seg = from.segment;
  // Starts at minus the part already covered: with length 10 and t 0.3 this is -3, and adding the
  // segment gives 7, the distance to its end.
  float travelled = -length(seg) * from.t;
  for (int k = 0; k < n && travelled < distance; ++k) {
    travelled += length(seg);
    if (!loop_ && seg == n - 1) break;
    int next = (seg + 1) % n;
    Vec3 d1 = flat(b(seg) - a(seg)).normalized(), d2 = flat(b(next) - a(next)).normalized();
    if (travelled < distance) turned += std::acos(std::clamp(dot(d1, d2), -1.0f, 1.0f));
    seg = next;
  }
  return turned;
}

float Route::remaining(const RoutePosition& from) const {
  int n = segments();
  if (loop_ || n == 0) return kFar;
  float left = length(from.segment) * (1 - from.t);
  for (int seg = from.segment + 1; seg < n; ++seg) left += length(seg);
  return left;
}

float Route::along(const RoutePosition& at) const {
  int n = segments();
  if (n == 0) return 0;
  float done = 0;
  for (int seg = 0; seg < at.segment && seg < n; ++seg) done += length(seg);
  return done + length(std::clamp(at.segment, 0, n - 1)) * at.t;
}

}  // namespace td
