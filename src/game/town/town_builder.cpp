/*
 * Runs the town build from root to last group and holds the helpers its steps share. build_town
 * lets each step of a fixed list fill its own group through one Build, which refers to the layout,
 * the options and the growing Town. Objects pass through Build::count, so the limit applies to the
 * whole town and not to a single step.
 */
#include "game/town/town_builder.h"

#include "game/town/build_context.h"
#include "platform/core/field_json.h"

namespace game::town {

Dice::Dice(uint32_t seed, std::string_view salt) {
  // FNV-1a of the salt, mixed with the layout's seed.
  uint64_t h = 1469598103934665603ull;
  // The cast keeps a byte above 127 from being sign-extended, which would make the hash depend on
  // whether char is signed.
  for (char c : salt) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  state_ = h ^ (uint64_t{seed} << 32 | seed);
}

uint64_t Dice::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float Dice::between(float lo, float hi) {
  const double unit = static_cast<double>(next() >> 11) / static_cast<double>(1ull << 53);
  return lo + static_cast<float>(unit) * (hi - lo);
}

// Needs lo <= hi. Both ends count: between(0, 2) has a span of 3 and gives 0, 1 or 2.
int Dice::between(int lo, int hi) {
  const uint64_t span = static_cast<uint64_t>(int64_t{hi} - lo + 1);
  return lo + static_cast<int>(next() % span);
}

// Counts first and compares after, so object 60000 still passes and the next one throws. Returns
// `o` itself so that callers can move it or fill its children in the same expression.
json& Build::count(json& o) {
  if (++town.object_count > kMaxTownObjects)
    throw td::SceneError(
        layout.file, "",
        "the town would have more than " + std::to_string(kMaxTownObjects) + " objects");
  return o;
}

json waypoint_path(Build& b, const std::string& id, const std::string& name,
                   const std::vector<td::Vec3>& points) {
  json holder = object(id, name, {});
  components(holder).push_back({{"type", "WaypointsHolder"}});
  json& list = children(holder);
  for (size_t i = 0; i < points.size(); ++i) {
    json wp = object(id + ".wp" + std::to_string(i), "WP" + std::to_string(i), points[i]);
    components(wp).push_back({{"type", "Waypoint"}});
    list.push_back(std::move(b.count(wp)));
  }
  return std::move(b.count(holder));
}

Town build_town(const Layout& layout, const BuildOptions& options) {
  Town town;
  Build b{layout, options, town};
  town.root = object("town", "Town", {});
  json& parts = children(b.count(town.root));
  struct Group {
    const char* name;
    void (*fill)(Build&, json&);
  };
  // Fixed order: ids and sibling positions never depend on anything but the layout.
  const Group groups[] = {
      {"Streets", build_ground_and_roads},
      {"Blocks", build_blocks},
      {"Props", build_props},
      {"Edges", build_edges},
      {"Lanes", build_lanes},
      {"Loops", build_loops},
      {"Walks", build_walks},
      {"Signals", build_signals},
  };
  for (const Group& g : groups) {
    json group = object(std::string("town.") + g.name, g.name, {});
    g.fill(b, children(group));
    parts.push_back(std::move(b.count(group)));
  }
  return town;
}

}  // namespace game::town
