// Ground, road surfaces with kerbs and pavements, junction areas, lamp posts and the walls that
// keep every car inside the town.
#include <cmath>

#include "game/town/build_context.h"
#include "game/town/town_looks.h"

namespace game::town {

namespace {
constexpr float kGroundMargin = 60;  // m of grass beyond the town
constexpr float kKerbHeight = 0.15f;
constexpr float kKerbWidth = 0.3f;
constexpr float kSurface = 0.01f;  // road paint sits just above the grass
constexpr float kLampHeight = 6;
constexpr float kWallMargin = 15;  // m between the town's edge and its walls
constexpr float kWallHeight = 8;
constexpr float kWallThickness = 2;

json flat(Build& b, const std::string& id, const std::string& name, td::Vec3 centre, td::Vec3 size,
          const Look& look) {
  json o = object(id, name, centre);
  renderer(o, look, size, b.options);
  return std::move(b.count(o));
}
}  // namespace

void build_ground_and_roads(Build& b, json& into) {
  const Layout& l = b.layout;
  const Rect ground = bounds(l).grown(kGroundMargin);
  json g = object("town.ground", "Ground", ground.centre(-0.5f));
  const td::Vec3 size{ground.width(), 1, ground.depth()};
  box_collider(g, size);
  renderer(g, looks::kGrass, size, b.options);
  into.push_back(std::move(b.count(g)));

  for (const Road& r : l.roads) {
    const Span s = span(l, r);
    const std::string id = "town.road." + r.id;
    const td::Vec3 mid = (s.start + s.end) * 0.5f;
    json road = object(id, "Road_" + r.id, mid + td::Vec3{0, kSurface, 0});
    renderer(road, looks::kRoad, oriented(s, s.length, 0.02f, 2 * s.half_width), b.options);
    json& parts = children(b.count(road));
    for (int side : {-1, 1}) {
      const char* which = side < 0 ? "L" : "R";
      const td::Vec3 edge = s.right * (static_cast<float>(side) * s.half_width);
      parts.push_back(flat(b, id + ".kerb" + which, std::string("Kerb") + which,
                           edge + td::Vec3{0, kKerbHeight / 2, 0},
                           oriented(s, s.length, kKerbHeight, kKerbWidth), looks::kKerb));
      const td::Vec3 walk =
          s.right * (static_cast<float>(side) * (s.half_width + l.pavement_width / 2));
      parts.push_back(flat(b, id + ".pavement" + which, std::string("Pavement") + which,
                           walk + td::Vec3{0, kKerbHeight / 2, 0},
                           oriented(s, s.length, kKerbHeight, l.pavement_width), looks::kPavement));
    }
    into.push_back(std::move(road));

    if (l.lamp_spacing <= 0) continue;
    // The layout keeps spacings at 10 m or more and points within kMaxCoordinate: a few
    // thousand lamps at most, well inside an int.
    const int lamps = static_cast<int>(std::floor(s.length / l.lamp_spacing));
    for (int i = 0; i < lamps; ++i) {
      const float t = l.lamp_spacing * (static_cast<float>(i) + 0.5f);
      const int side =
          i % 2 == 0 ? 1 : -1;  // alternate sides, so each side has one every 2 spacings
      const td::Vec3 at =
          s.start + s.dir * t +
          s.right * (static_cast<float>(side) * (s.half_width + l.pavement_width * 0.7f));
      json lamp = object(id + ".lamp" + std::to_string(i), "LampPost",
                         at + td::Vec3{0, kLampHeight / 2, 0});
      capsule_collider(lamp, 0.12f, kLampHeight);
      renderer(lamp, looks::kLamp, {0.24f, kLampHeight, 0.24f}, b.options);
      into.push_back(std::move(b.count(lamp)));
    }
  }

  for (const Junction& j : l.junctions) {
    const Rect area = junction_area(l, j);
    into.push_back(flat(b, "town.junction." + j.id, "Junction_" + j.id, area.centre(kSurface),
                        {area.width(), 0.02f, area.depth()}, looks::kJunction));
  }
}

void build_edges(Build& b, json& into) {
  const Rect r = bounds(b.layout).grown(kWallMargin);
  const float t = kWallThickness, h = kWallHeight;
  struct Wall {
    const char* name;
    td::Vec3 centre, size;
  };
  const Wall walls[] = {
      {"EdgeNorth", {(r.min_x + r.max_x) / 2, h / 2, r.max_z + t / 2}, {r.width() + 2 * t, h, t}},
      {"EdgeSouth", {(r.min_x + r.max_x) / 2, h / 2, r.min_z - t / 2}, {r.width() + 2 * t, h, t}},
      {"EdgeEast", {r.max_x + t / 2, h / 2, (r.min_z + r.max_z) / 2}, {t, h, r.depth() + 2 * t}},
      {"EdgeWest", {r.min_x - t / 2, h / 2, (r.min_z + r.max_z) / 2}, {t, h, r.depth() + 2 * t}},
  };
  for (const Wall& w : walls) {
    // Invisible: the fog hides the town's end before a car meets its wall.
    json o = object(std::string("town.edge.") + w.name, w.name, w.centre);
    box_collider(o, w.size);
    into.push_back(std::move(b.count(o)));
  }
}

}  // namespace game::town
