#pragma once
// Expands a town layout into scene objects: ground, road surfaces and junctions, buildings,
// parks, props, lamp posts, walls at the edge, traffic lanes and loops, pavement walks and the
// signals with their rule volumes. The same layout always gives the same objects.
#include <string>
#include <vector>

#include "game/town/town_layout.h"
#include "game/town/town_objects.h"

namespace game::town {

// One signalised approach: the lamps and the two volumes a TrafficSignalController lists.
struct SignalPlace {
  std::string junction, road;  // the junction and the road the approach comes in on
  std::string red, yellow, green, activate, rule_check;  // object ids
  bool left_turn = false;  // the rule-check volume asks for the left indicator
};

struct Town {
  json root;  // one object, "Town", holding everything
  std::vector<SignalPlace> signals;
  std::vector<std::string> lanes;  // ids of the WaypointsHolders along every lane
  std::vector<std::string> loops;  // ids of the traffic loops, in layout order
  std::vector<std::string> walks;  // ids of the pavement walks, one per block
  size_t object_count = 0;
};

// More objects than this is a layout fault (a td::SceneError naming the layout file).
inline constexpr size_t kMaxTownObjects = 60000;

Town build_town(const Layout& layout, const BuildOptions& options = {});

}  // namespace game::town
