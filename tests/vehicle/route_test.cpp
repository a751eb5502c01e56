// Route geometry the computer driver relies on.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/vehicle/route.h"

namespace td::test {
namespace {

// An L: 10 m along +z, then 10 m along +x.
const std::vector<Vec3> kL = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};

// One query against the L-shaped route `kL`, with the result expected from `locate`.
struct LocateCase {
  const char* name;
  // Adds a closing leg from the last point back to the first, which becomes segment 2.
  bool loop;
  Vec3 query;
  int hint;
  int segment;
  // Only x and z are compared.
  Vec3 nearest;
  // Ground distance without a sign: 2 m to the right of the first leg and 2 m to the left of the
  // second both give 2.
  float offset;
};

// On the closing leg, (4, 5) projects to (4.5, 4.5), which is sqrt(0.25 + 0.25) = 0.7071 away.
const LocateCase kLocate[] = {
    {"beside the first leg", false, {2, 0, 4}, 0, 0, {0, 0, 4}, 2},
    {"beside the second leg", false, {5, 0, 12}, 0, 1, {5, 0, 10}, 2},
    {"before the start clamps to it", false, {0, 0, -3}, 0, 0, {0, 0, 0}, 3},
    {"a loop's closing leg", true, {4, 0, 5}, 2, 2, {4.5f, 0, 4.5f}, 0.707107f},
    {"height is ignored", false, {1, 7, 5}, 0, 0, {0, 0, 5}, 1},
};

TEST(Route, LocatesTheNearestPointOnTheGround) {
  for (const LocateCase& c : kLocate) {
    SCOPED_TRACE(c.name);
    Route r(kL, c.loop);
    RoutePosition p = r.locate(c.query, c.hint);
    EXPECT_EQ(p.segment, c.segment);
    EXPECT_NEAR(p.point.x, c.nearest.x, 1e-4f);
    EXPECT_NEAR(p.point.z, c.nearest.z, 1e-4f);
    EXPECT_NEAR(p.offset, c.offset, 1e-3f);
  }
}

TEST(Route, LooksAheadAroundCornersAndStopsAtTheEnd) {
  // All start at (0, 5), 5 m before the bend. Seven metres on is 2 m past it; 20 m on the loop
  // ends 5 m into the closing leg, at 10 - 5 / sqrt(2) = 6.46447.
  struct Case {
    const char* name;
    bool loop;
    float distance;
    Vec3 expected;
  } cases[] = {
      {"along the first leg", false, 3, {0, 0, 8}},
      {"round the corner", false, 7, {2, 0, 10}},
      {"past the end of an open route", false, 50, {10, 0, 10}},
      {"a loop carries on towards the start", true, 5 + 10 + 5, {6.46447f, 0, 6.46447f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Route r(kL, c.loop);
    RoutePosition from = r.locate({0, 0, 5}, 0);
    Vec3 p = r.ahead(from, c.distance);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
  }
}

TEST(Route, MeasuresBendsAndWhatIsLeft) {
  Route open(kL, false);
  RoutePosition from = open.locate({0, 0, 5}, 0);
  EXPECT_NEAR(open.turn_ahead(from, 4), 0, 1e-5f);  // the bend is 5 m away
  // Six metres reach past the bend, so the full quarter turn counts.
  EXPECT_NEAR(open.turn_ahead(from, 6), 3.14159265f / 2, 1e-4f);
  // 5 m to the bend plus the 10 m second leg.
  EXPECT_NEAR(open.remaining(from), 15, 1e-4f);
  // Along the route from its first point: before it, on the first leg, past the bend.
  for (auto [x, z, along] :
       {std::tuple{0.0f, -3.0f, 0.0f}, {0.0f, 5.0f, 5.0f}, {4.0f, 10.5f, 14.0f}})
    EXPECT_NEAR(open.along(open.locate({x, 0, z}, 0, open.segments())), along, 1e-4f)
        << x << ", " << z;
  // A loop has no end, so what remains is a huge number.
  EXPECT_GT(Route(kL, true).remaining(from), 1e6f);
  // A single point makes no leg.
  EXPECT_EQ(Route({{0, 0, 0}}, false).segments(), 0);
}

}  // namespace
}  // namespace td::test
