// The town builder: bad layouts are named errors, the same layout gives the same town, lanes
// and loops join up, buildings keep off the roads and the walls close the town.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/town/town_builder.h"
#include "game/town/town_geometry.h"
#include "platform/core/field_json.h"

namespace {

using game::town::Layout;
using nlohmann::json;
namespace town = game::town;

// Two junctions, one road, one block beside it: the smallest town.
json tiny() {
  // The four roads form a closed square of side 100, and the block keeps 12 clear of every road
  // line. The tests below spoil or look up entries by array index and by id, so the order and
  // names here are part of their meaning.
  return json::parse(R"({
    "junctions": [{"id": "A", "x": 0, "z": 0}, {"id": "B", "x": 100, "z": 0, "signal": true,
                   "left_turn_from": ["AB"]},
                  {"id": "C", "x": 100, "z": 100}, {"id": "D", "x": 0, "z": 100}],
    "roads": [{"id": "AB", "from": "A", "to": "B", "lane_rule": true},
              {"id": "BC", "from": "B", "to": "C", "lanes": 4},
              {"id": "CD", "from": "C", "to": "D"}, {"id": "DA", "from": "D", "to": "A"}],
    "blocks": [{"id": "Mid", "kind": "buildings", "min_x": 12, "max_x": 88, "min_z": 12, "max_z": 88}],
    "loops": [{"id": "Round", "through": ["A", "D", "C", "B"]}]
  })");
}

// Visits an object before its children, depth first. It passes references into the tree itself,
// not copies, which is what lets find_id keep an address.
void for_each_object(const json& o, const std::function<void(const json&)>& f) {
  f(o);
  if (o.contains("children"))
    for (const json& c : o["children"]) for_each_object(c, f);
}

// Returns null when nothing matches, and the last match in visiting order when an id repeats. The
// pointer points into root, so root must outlive it and must not be changed meanwhile.
const json* find_id(const json& root, const std::string& id) {
  const json* found = nullptr;
  for_each_object(root, [&](const json& o) {
    if (o.value("id", "") == id) found = &o;
  });
  return found;
}

// Reads the object's own position and adds no parent's offset, so it equals the world position
// only where the parents add none.
td::Vec3 at(const json& o) {
  return {o["position"][0], o["position"][1], o["position"][2]};
}

// World positions of a path's markers (the holder sits at the origin).
std::vector<td::Vec3> markers(const json& root, const std::string& holder) {
  // The holder must exist in root, because the result of find_id is used without a null check.
  // Markers keep the order of the children, which the lane and loop tests read as the direction of
  // travel.
  std::vector<td::Vec3> out;
  for (const json& wp : find_id(root, holder)->at("children")) out.push_back(at(wp));
  return out;
}

// Each case spoils one thing in a fresh copy of tiny(), so cases cannot affect one another. The
// path must match exactly, while the message needs only to contain the given words.
TEST(TownLayout, BadLayoutsAreNamedErrors) {
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* path;
    const char* message;
  };
  const Case cases[] = {
      {"unknown junction", [](json& d) { d["roads"][0]["to"] = "Z"; }, "/roads/0/to",
       "no junction 'Z'"},
      {"diagonal road", [](json& d) { d["junctions"][2]["x"] = 90; }, "/roads/1",
       "not straight along x or z"},
      {"odd lanes", [](json& d) { d["roads"][1]["lanes"] = 3; }, "/roads/1/lanes", "even"},
      {"too many lanes", [](json& d) { d["roads"][1]["lanes"] = 8; }, "/roads/1/lanes",
       "out of range"},
      {"block over a road", [](json& d) { d["blocks"][0]["min_z"] = 2; }, "/blocks/0",
       "lies over road 'AB'"},
      {"repeated id", [](json& d) { d["junctions"][3]["id"] = "A"; }, "/junctions/3/id",
       "used twice"},
      {"loop off the roads",
       [](json& d) {
         // A and C are opposite corners of the square, so the first leg has no road under it. The
         // error points at index 0, where that leg starts.
         d["loops"][0]["through"] = {"A", "C", "D"};
       },
       "/loops/0/through/0", "no road from 'A' to 'C'"},
      {"left turn from elsewhere", [](json& d) { d["junctions"][1]["left_turn_from"] = {"CD"}; },
       "/junctions/1/left_turn_from/0", "no road 'CD' ends at junction 'B'"},
      {"coordinate far out", [](json& d) { d["junctions"][0]["x"] = 1e9; }, "/junctions/0/x",
       "out of range"},
      {"not a number", [](json& d) { d["lane_width"] = "wide"; }, "/lane_width",
       "expected a number"},
      {"unknown block kind", [](json& d) { d["blocks"][0]["kind"] = "lake"; }, "/blocks/0/kind",
       "unknown kind 'lake'"},
      {"too short a road",
       [](json& d) {
         // B and C move together so that BC stays straight along z and only the length of AB, now
         // 12, is at fault. The block goes too, since it would otherwise touch the moved road BC
         // and could raise a different error.
         d["junctions"][1]["x"] = 12;
         d["junctions"][2]["x"] = 12;
         d["blocks"] = json::array();
       },
       "/roads/0", "too short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json doc = tiny();
    c.spoil(doc);
    try {
      town::parse_layout(doc, "layout.json");
      // Reached only if the spoiled layout was accepted. Without it a case that throws nothing
      // would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const td::SceneError& e) {
      EXPECT_EQ(e.file(), "layout.json");
      EXPECT_EQ(e.json_path(), c.path);
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(TownBuilder, SameLayoutSameTownAndAChangeShows) {
  const Layout l = town::parse_layout(tiny(), "tiny.json");
  const std::string first = town::build_town(l).root.dump();
  // Comparing the dumped text covers the whole object tree, so a difference in any value or in the
  // order of children fails here.
  EXPECT_EQ(town::build_town(l).root.dump(), first);

  json moved = tiny();
  moved["seed"] = 99;  // other building sizes
  EXPECT_NE(town::build_town(town::parse_layout(moved, "tiny.json")).root.dump(), first);
}

TEST(TownBuilder, EveryLaneEndsWhereAnotherStarts) {
  const Layout l = town::load_layout(TD_ASSETS_DIR "/town/layout.json");
  const town::Town t = town::build_town(l);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(t.lanes.empty());
  // Each lane's last marker lies at a junction's edge where some lane of another road begins.
  for (const std::string& lane : t.lanes) {
    const auto pts = markers(t.root, lane);
    ASSERT_GE(pts.size(), 2u) << lane;
    const town::Junction* end_at = nullptr;
    // Finds the junction the lane runs into. The marker becomes a square of 0.01 because
    // overlaps() takes rectangles, and the area is grown by 0.1 so that a marker lying right on
    // the edge still counts.
    for (const town::Junction& j : l.junctions)
      if (overlaps(town::junction_area(l, j).grown(0.1f),
                   {pts.back().x, pts.back().z, pts.back().x + 0.01f, pts.back().z + 0.01f}))
        end_at = &j;
    ASSERT_NE(end_at, nullptr) << lane << " ends outside every junction";
    bool joined = false;
    for (const std::string& other : t.lanes) {
      // Cuts the lane id at its last dot and skips ids that begin with the same text: "x.AB.0"
      // gives "x.AB", so "x.AB.1" is skipped. Otherwise the opposite lane of the same road could
      // count as the way on.
      if (other.rfind(lane.substr(0, lane.rfind('.')), 0) == 0) continue;  // same road
      const td::Vec3 start = markers(t.root, other).front();
      joined |= overlaps(town::junction_area(l, *end_at).grown(0.1f),
                         {start.x, start.z, start.x + 0.01f, start.z + 0.01f});
    }
    EXPECT_TRUE(joined) << lane << " leads nowhere from " << end_at->id;
  }
}

TEST(TownBuilder, LoopsAreClosedWithShortSteps) {
  const town::Town t = town::build_town(town::load_layout(TD_ASSETS_DIR "/town/layout.json"));
  // This count belongs to the shipped layout file, so adding or removing a loop there means
  // changing it here.
  ASSERT_EQ(t.loops.size(), 4u);
  for (const std::string& loop : t.loops) {
    const auto pts = markers(t.root, loop);
    ASSERT_GE(pts.size(), 8u);
    for (size_t i = 0; i < pts.size(); ++i) {
      // The modulo pairs the last marker with the first: with 8 markers, i = 7 measures from 7
      // back to 0. A loop that repeated its first marker at the end would give a step of 0 and
      // fail the lower bound.
      const float step = td::distance(pts[i], pts[(i + 1) % pts.size()]);
      EXPECT_LE(step, 21.0f) << loop << " marker " << i;
      EXPECT_GT(step, 0.1f) << loop << " marker " << i << " repeats";
    }
  }
}

TEST(TownBuilder, BuildingsKeepOffRoadsAndEachOther) {
  const Layout l = town::load_layout(TD_ASSETS_DIR "/town/layout.json");
  const town::Town t = town::build_town(l);
  std::vector<town::Rect> feet;
  for_each_object(t.root, [&](const json& o) {
    // Buildings are picked out by name alone, and their size is read from the first component.
    // Renaming them or putting another component first in the builder breaks this collection.
    if (o.value("name", "") != "Building") return;
    const td::Vec3 c = at(o);
    const json& size = o["components"][0]["fields"]["size"];
    const float w = size[0], d = size[2];
    // The position is the centre of the box, so half the size goes to each side: a centre at x =
    // 50 with width 10 covers 45 to 55.
    feet.push_back({c.x - w / 2, c.z - d / 2, c.x + w / 2, c.z + d / 2});
  });
  ASSERT_GT(feet.size(), 50u);
  for (const town::Rect& f : feet) {
    for (const town::Road& r : l.roads) EXPECT_FALSE(overlaps(f, town::road_with_pavements(l, r)));
    for (const town::Junction& j : l.junctions)
      EXPECT_FALSE(overlaps(f, town::junction_area(l, j)));
  }
  // Starting k at i + 1 checks each pair once and never compares a footprint with itself, which
  // would count as an overlap.
  for (size_t i = 0; i < feet.size(); ++i)
    for (size_t k = i + 1; k < feet.size(); ++k)
      EXPECT_FALSE(overlaps(feet[i], feet[k]))
          << feet[i].min_x << "," << feet[i].min_z << " " << feet[i].max_x << "," << feet[i].max_z
          << " vs " << feet[k].min_x << "," << feet[k].min_z << " " << feet[k].max_x << ","
          << feet[k].max_z;
}

TEST(TownBuilder, EdgeWallsCloseTheTown) {
  const Layout l = town::load_layout(TD_ASSETS_DIR "/town/layout.json");
  const town::Town t = town::build_town(l);
  const town::Rect inside = town::bounds(l);
  std::vector<town::Rect> walls;
  // The order of the names fixes the indices used below: 0 north, 1 south, 2 east, 3 west. North
  // is the side of larger z and east the side of larger x.
  for (const char* name : {"EdgeNorth", "EdgeSouth", "EdgeEast", "EdgeWest"}) {
    const json* w = find_id(t.root, std::string("town.edge.") + name);
    ASSERT_NE(w, nullptr) << name;
    const td::Vec3 c = at(*w);
    const json& size = (*w)["components"][0]["fields"]["size"];
    walls.push_back({c.x - float(size[0]) / 2, c.z - float(size[2]) / 2, c.x + float(size[0]) / 2,
                     c.z + float(size[2]) / 2});
    EXPECT_GE(float(size[1]), 4.0f) << "a car must not jump it";
  }
  // North/south walls span the whole width including the east and west walls, and so on:
  // no gap at a corner, and everything of the town lies between them.
  EXPECT_LE(walls[0].min_x, walls[3].min_x);
  EXPECT_GE(walls[0].max_x, walls[2].max_x);
  // The same rule turned by a quarter: the east wall must reach the outer faces of the south and
  // north walls along z.
  EXPECT_LE(walls[2].min_z, walls[1].min_z);
  EXPECT_GE(walls[2].max_z, walls[0].max_z);
  EXPECT_GT(walls[1].max_z, walls[3].min_z - 1);
  // Strict comparisons from here on: the inner face of each wall has to lie beyond the town's
  // bounds, not merely touch them.
  EXPECT_LT(walls[1].max_z, inside.min_z);
  EXPECT_GT(walls[0].min_z, inside.max_z);
  EXPECT_LT(walls[3].max_x, inside.min_x);
  EXPECT_GT(walls[2].min_x, inside.max_x);
}

TEST(TownBuilder, SignalsHaveTheirLampsAndVolumes) {
  const Layout l = town::parse_layout(tiny(), "tiny.json");
  const town::Town t = town::build_town(l);
  // Only B is marked as a signal in tiny(), and AB and BC meet there, which gives one signal place
  // per road.
  ASSERT_EQ(t.signals.size(), 2u);  // junction B has two roads
  for (const town::SignalPlace& s : t.signals) {
    for (const std::string& id : {s.red, s.yellow, s.green, s.activate, s.rule_check})
      EXPECT_NE(find_id(t.root, id), nullptr) << id;
    const json& check = *find_id(t.root, s.rule_check);
    // B lists only AB under left_turn_from, so the check volume for BC must have no tag. A missing
    // tag and an empty one both read as "" here.
    EXPECT_EQ(check.value("tag", ""), s.road == "AB" ? "LeftTurnTrigger" : "");
    EXPECT_EQ(s.left_turn, s.road == "AB");
    EXPECT_TRUE(check["components"][0]["fields"]["is_trigger"].get<bool>());
  }
  const json* lane = find_id(t.root, "town.lanerule.AB");
  ASSERT_NE(lane, nullptr);
  EXPECT_EQ(lane->value("tag", ""), "LaneTrigger");
}

TEST(TownBuilder, TooManyObjectsIsAnError) {
  json doc = tiny();
  // The only block has to go so that the parks are the sole source of the large object count.
  doc["blocks"] = json::array();
  // Many dense parks far away from the roads.
  for (int i = 0; i < 200; ++i)
    doc["blocks"].push_back({{"id", "P" + std::to_string(i)},
                             {"kind", "park"},
                             {"trees", 400},
                             {"min_x", 200 + (i % 15) * 210},
                             {"max_x", 400 + (i % 15) * 210},
                             {"min_z", 200 + (i / 15) * 210},
                             {"max_z", 400 + (i / 15) * 210}});
  try {
    town::build_town(town::parse_layout(doc, "huge.json"));
    ADD_FAILURE() << "no error";
  } catch (const td::SceneError& e) {
    EXPECT_EQ(e.file(), "huge.json");
    EXPECT_NE(e.message().find("more than 60000 objects"), std::string::npos) << e.what();
  }
}

}  // namespace
