/*
 * Reads a town layout from JSON and checks it before handing it on. load_layout parses the file,
 * parse_layout copies the values out through Reader, which checks types and ranges, and the check
 * functions then test how the entries fit together. The first fault throws, so a caller gets
 * either a Layout that passed these checks or a td::SceneError. Road checks come before block
 * checks because the geometry functions dereference the junctions a road names.
 */
#include "game/town/town_layout.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/town/town_geometry.h"
#include "platform/core/field_json.h"

namespace game::town {

namespace {
using nlohmann::json;

// Typed reads that name the JSON path of a fault.
class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}

  // Never returns, so code after a failed test can rely on what was tested, such as a junction
  // pointer not being null.
  [[noreturn]] void fail(const std::string& path, const std::string& what) const {
    throw td::SceneError(file_, path, what);
  }
  const json& object(const json& j, const std::string& path) const {
    if (!j.is_object()) fail(path, "expected an object");
    return j;
  }
  // A missing key counts as an empty list. The size is checked before the caller reads an entry,
  // and the result refers into the parent, so the document must outlive it.
  const json& array(const json& parent, const char* key, const std::string& path,
                    size_t limit) const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const json kEmpty = json::array();
    auto it = parent.find(key);
    if (it == parent.end()) return kEmpty;
    if (!it->is_array()) fail(path + "/" + key, "expected a list");
    if (it->size() > limit)
      fail(path + "/" + key, "too many entries (" + std::to_string(it->size()) + ", at most " +
                                 std::to_string(limit) + ")");
    return *it;
  }
  std::string text(const json& j, const char* key, const std::string& path) const {
    auto it = j.find(key);
    // A missing key is a fault here, while the number, flag and list reads fall back to a default.
    if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
      fail(path + "/" + key, "expected a non-empty text");
    return *it;
  }
  float number(const json& j, const char* key, const std::string& path, float fallback, float lo,
               float hi) const {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) fail(path + "/" + key, "expected a number");
    // The range is checked as a double before narrowing, so 1e39 is refused instead of being cast
    // to a float that cannot hold it. The fallback is returned without a range check.
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi)
      fail(path + "/" + key, "out of range (" + it->dump() + ", expected " + short_text(lo) + ".." +
                                 short_text(hi) + ")");
    return static_cast<float>(v);
  }
  int integer(const json& j, const char* key, const std::string& path, int fallback, int lo,
              int hi) const {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // A value written as 2.0 is refused too, since the JSON library stores it as a floating-point
    // number.
    if (!it->is_number_integer()) fail(path + "/" + key, "expected a whole number");
    // Compared in 64 bits before narrowing: 4294967298 is refused, where a cast to a 32-bit int
    // would make it 2.
    const int64_t v = it->get<int64_t>();
    if (v < lo || v > hi)
      fail(path + "/" + key, "out of range (" + it->dump() + ", expected " + std::to_string(lo) +
                                 ".." + std::to_string(hi) + ")");
    return static_cast<int>(v);
  }
  bool flag(const json& j, const char* key, const std::string& path) const {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_boolean()) fail(path + "/" + key, "expected true or false");
    return *it;
  }
  std::vector<std::string> texts(const json& j, const char* key, const std::string& path,
                                 size_t limit) const {
    std::vector<std::string> out;
    const json& list = array(j, key, path, limit);
    for (size_t i = 0; i < list.size(); ++i) {
      // Empty texts pass here, but the later checks refuse them, because no junction or road can
      // have an empty id.
      if (!list[i].is_string()) fail(path + "/" + key + "/" + std::to_string(i), "expected a text");
      out.push_back(list[i]);
    }
    return out;
  }

 private:
  static std::string short_text(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
  // Held by reference, so the string given to the constructor must outlive the reader.
  const std::string& file_;
};

std::string at(const std::string& base, size_t i) {
  // Indices count from 0: at("/roads", 2) gives "/roads/2", the third road.
  return base + "/" + std::to_string(i);
}

template <class T>
void unique_ids(const Reader& r, const std::vector<T>& items, const std::string& list) {
  // The views point into the items' own ids, so the list must not change while this runs. Of two
  // equal ids the later one is reported.
  std::set<std::string_view> seen;
  for (size_t i = 0; i < items.size(); ++i)
    if (!seen.insert(items[i].id).second)
      r.fail(at(list, i) + "/id", "the id '" + items[i].id + "' is used twice");
}

void check_roads(const Reader& r, const Layout& l) {
  std::set<std::pair<std::string, std::string>> pairs;
  for (size_t i = 0; i < l.roads.size(); ++i) {
    const Road& road = l.roads[i];
    const std::string path = at("/roads", i);
    const Junction* a = l.junction(road.from);
    const Junction* b = l.junction(road.to);
    if (!a) r.fail(path + "/from", "no junction '" + road.from + "'");
    if (!b) r.fail(path + "/to", "no junction '" + road.to + "'");
    // Both pointers come from the same vector, so equal pointers mean the same junction.
    if (a == b) r.fail(path, "road '" + road.id + "' starts and ends at '" + road.from + "'");
    // Coordinates are compared exactly, so ends at x 100 and 100.01 with different z count as
    // diagonal. The geometry's rectangles are true to a road only when it follows an axis.
    if (a->x != b->x && a->z != b->z)
      r.fail(path, "road '" + road.id + "' is not straight along x or z");
    if (road.lanes % 2 != 0) r.fail(path + "/lanes", "lanes must be even (both directions)");
    // Sorting the two ids gives A to B and B to A the same key, so a return road is caught as a
    // duplicate and road_between has one answer.
    auto key = std::minmax(road.from, road.to);
    if (!pairs.insert(key).second)
      r.fail(path, "a second road between '" + road.from + "' and '" + road.to + "'");
    // The limit is twice kMinRoadLength, measured between the junction squares: centres 26 m apart
    // with halves of 3.5 m leave 19 m and fail. Two junctions on the same spot give a negative
    // length and fail here too.
    if (road_length(l, road) < 2 * kMinRoadLength)
      r.fail(path, "road '" + road.id + "' is too short between its junctions");
  }
  for (size_t i = 0; i < l.junctions.size(); ++i)
    for (size_t k = 0; k < l.junctions[i].left_turn_from.size(); ++k) {
      const std::string& id = l.junctions[i].left_turn_from[k];
      const Road* road = l.road(id);
      // Either end will do, since a road carries traffic both ways.
      if (!road || (road->from != l.junctions[i].id && road->to != l.junctions[i].id))
        r.fail(at(at("/junctions", i) + "/left_turn_from", k),
               "no road '" + id + "' ends at junction '" + l.junctions[i].id + "'");
      // Tested inside the loop, so a junction without a signal passes as long as its list is
      // empty.
      if (!l.junctions[i].signal)
        r.fail(at("/junctions", i) + "/left_turn_from", "only a signalised junction checks turns");
    }
}

void check_blocks(const Reader& r, const Layout& l) {
  for (size_t i = 0; i < l.blocks.size(); ++i) {
    const Block& b = l.blocks[i];
    const std::string path = at("/blocks", i);
    // Comes before the overlap tests, which assume min is below max. A block whose coordinates are
    // all left out is 0 by 0 and stops here.
    if (b.max_x <= b.min_x || b.max_z <= b.min_z)
      r.fail(path, "block '" + b.id + "' has no area (min must be below max)");
    // The defaults take part: min_floors 6 without max_floors fails against the default of 5.
    if (b.min_floors > b.max_floors)
      r.fail(path + "/floors", "the first number must be the smaller");
    const Rect area{b.min_x, b.min_z, b.max_x, b.max_z};
    for (const Road& road : l.roads)
      if (overlaps(area, road_with_pavements(l, road)))
        r.fail(path, "block '" + b.id + "' lies over road '" + road.id + "' or its pavements");
    for (const Junction& j : l.junctions)
      if (overlaps(area, junction_with_pavements(l, j)))
        r.fail(path, "block '" + b.id + "' lies over junction '" + j.id + "'");
  }
}

void check_loops(const Reader& r, const Layout& l) {
  for (size_t i = 0; i < l.loops.size(); ++i) {
    const Loop& loop = l.loops[i];
    const std::string path = at("/loops", i) + "/through";
    if (loop.through.size() < 3) r.fail(path, "a loop needs at least three junctions");
    for (size_t k = 0; k < loop.through.size(); ++k) {
      const std::string& a = loop.through[k];
      // The remainder closes the loop: with three junctions, entry 2 is paired with entry 0.
      const std::string& b = loop.through[(k + 1) % loop.through.size()];
      if (!l.junction(a)) r.fail(at(path, k), "no junction '" + a + "'");
      if (!l.road_between(a, b))
        r.fail(at(path, k), "no road from '" + a + "' to '" + b + "' for loop '" + loop.id + "'");
    }
  }
}
}  // namespace

const Junction* Layout::junction(std::string_view id) const {
  // A linear search that returns the first match, hence the unique id check. The pointer goes into
  // the vector, so adding a junction can leave it dangling.
  for (const Junction& j : junctions)
    if (j.id == id) return &j;
  return nullptr;
}

const Road* Layout::road(std::string_view id) const {
  for (const Road& r : roads)
    if (r.id == id) return &r;
  return nullptr;
}

const Road* Layout::road_between(std::string_view a, std::string_view b) const {
  for (const Road& r : roads)
    if ((r.from == a && r.to == b) || (r.from == b && r.to == a)) return &r;
  return nullptr;
}

Layout parse_layout(const json& doc, const std::string& file) {
  Reader r(file);
  r.object(doc, "");
  Layout l;
  l.file = file;
  // The upper limit of 2^30 fits an int, and the lower limit of 0 keeps the cast to unsigned from
  // wrapping.
  l.seed = static_cast<uint32_t>(r.integer(doc, "seed", "", 1, 0, 1 << 30));
  l.lane_width = r.number(doc, "lane_width", "", 3.5f, 2.5f, 5);
  l.pavement_width = r.number(doc, "pavement_width", "", 3, 1, 8);
  l.lamp_spacing = r.number(doc, "lamp_spacing", "", 30, 0, 200);
  // The range above has to admit 0, so this closes the gap between: 0 and 10 pass, 5 does not.
  if (l.lamp_spacing > 0 && l.lamp_spacing < 10) r.fail("/lamp_spacing", "below 10 m (0 for none)");
  const float c = kMaxCoordinate;

  const json& junctions = r.array(doc, "junctions", "", kMaxJunctions);
  for (size_t i = 0; i < junctions.size(); ++i) {
    const std::string path = at("/junctions", i);
    const json& j = r.object(junctions[i], path);
    // Values are matched to Junction's members by position, so the order here must follow the
    // struct. Braces evaluate left to right, so the first bad field in that order is the one
    // reported.
    l.junctions.push_back({r.text(j, "id", path), r.number(j, "x", path, 0, -c, c),
                           r.number(j, "z", path, 0, -c, c), r.flag(j, "signal", path),
                           r.texts(j, "left_turn_from", path, 4)});
  }
  const json& roads = r.array(doc, "roads", "", kMaxRoads);
  for (size_t i = 0; i < roads.size(); ++i) {
    const std::string path = at("/roads", i);
    const json& j = r.object(roads[i], path);
    // Also matched by position. The range lets 3 and 5 lanes through, and check_roads refuses
    // them.
    l.roads.push_back({r.text(j, "id", path), r.text(j, "from", path), r.text(j, "to", path),
                       r.integer(j, "lanes", path, 2, 2, 6), r.flag(j, "lane_rule", path)});
  }
  const json& blocks = r.array(doc, "blocks", "", kMaxBlocks);
  for (size_t i = 0; i < blocks.size(); ++i) {
    const std::string path = at("/blocks", i);
    const json& j = r.object(blocks[i], path);
    Block b;
    b.id = r.text(j, "id", path);
    const std::string kind = r.text(j, "kind", path);
    if (kind == "buildings") {
      b.kind = BlockKind::buildings;
    } else if (kind == "park") {
      b.kind = BlockKind::park;
    } else {
      r.fail(path + "/kind", "unknown kind '" + kind + "' (buildings or park)");
    }
    b.min_x = r.number(j, "min_x", path, 0, -c, c);
    b.min_z = r.number(j, "min_z", path, 0, -c, c);
    b.max_x = r.number(j, "max_x", path, 0, -c, c);
    b.max_z = r.number(j, "max_z", path, 0, -c, c);
    b.min_floors = r.integer(j, "min_floors", path, 2, 1, 12);
    b.max_floors = r.integer(j, "max_floors", path, 5, 1, 12);
    b.trees = r.integer(j, "trees", path, 0, 0, 400);
    l.blocks.push_back(b);
  }
  const json& props = r.array(doc, "props", "", kMaxProps);
  for (size_t i = 0; i < props.size(); ++i) {
    const std::string path = at("/props", i);
    const json& j = r.object(props[i], path);
    const std::string kind = r.text(j, "kind", path);
    Prop p;
    if (kind == "tree") {
      p.kind = PropKind::tree;
    } else if (kind == "pole") {
      p.kind = PropKind::pole;
    } else if (kind == "lamp") {
      p.kind = PropKind::lamp;
    } else {
      r.fail(path + "/kind", "unknown kind '" + kind + "' (tree, pole or lamp)");
    }
    p.x = r.number(j, "x", path, 0, -c, c);
    p.z = r.number(j, "z", path, 0, -c, c);
    l.props.push_back(p);
  }
  const json& loops = r.array(doc, "loops", "", kMaxLoops);
  for (size_t i = 0; i < loops.size(); ++i) {
    const std::string path = at("/loops", i);
    const json& j = r.object(loops[i], path);
    l.loops.push_back({r.text(j, "id", path), r.texts(j, "through", path, kMaxLoopLength)});
  }

  // Ids must be unique before the checks below, whose lookups would otherwise settle on the first
  // of two entries.
  unique_ids(r, l.junctions, "/junctions");
  unique_ids(r, l.roads, "/roads");
  unique_ids(r, l.blocks, "/blocks");
  unique_ids(r, l.loops, "/loops");
  check_roads(r, l);
  check_blocks(r, l);
  check_loops(r, l);
  return l;
}

Layout load_layout(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw td::SceneError(path, "", "cannot open the town layout");
  json doc;
  try {
    // Only syntax errors are converted here. Faults in the content come from parse_layout, which
    // already throws a td::SceneError with the file's name.
    doc = json::parse(in);
  } catch (const json::parse_error& e) {
    throw td::SceneError(path, "", std::string("malformed JSON: ") + e.what());
  }
  return parse_layout(doc, path);
}

}  // namespace game::town
