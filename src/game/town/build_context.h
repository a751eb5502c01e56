#pragma once
// Shared state of one town build: the layout, the options, a deterministic random source and
// the object count that keeps the build bounded.
#include <cstdint>
#include <string_view>

#include "game/town/town_builder.h"
#include "game/town/town_geometry.h"

namespace game::town {

// A small, fully determined random source (splitmix64), seeded per block or road so that one
// part of the layout changing leaves the others as they were.
class Dice {
 public:
  Dice(uint32_t seed, std::string_view salt);
  float between(float lo, float hi);  // uniform in [lo, hi)
  int between(int lo, int hi);        // uniform in [lo, hi]

 private:
  uint64_t next();
  uint64_t state_;
};

struct Build {
  const Layout& layout;
  const BuildOptions& options;
  Town& town;
  // Counts an object; past the limit the build stops with an error naming the layout.
  json& count(json& o);
};

void build_ground_and_roads(Build& b, json& into);
void build_blocks(Build& b, json& into);
void build_props(Build& b, json& into);
void build_edges(Build& b, json& into);
void build_lanes(Build& b, json& into);
void build_loops(Build& b, json& into);
void build_walks(Build& b, json& into);
void build_signals(Build& b, json& into);

// A path of waypoint markers: a WaypointsHolder filled from its children.
json waypoint_path(Build& b, const std::string& id, const std::string& name,
                   const std::vector<td::Vec3>& points);

}  // namespace game::town
