#pragma once
// The town's compact description: a road graph of junctions and axis-aligned road segments,
// blocks of buildings and parks, street furniture and the traffic loops. The town builder
// expands it into scene objects. Units: metres; x east, z north, y up; traffic keeps right.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace game::town {

struct Junction {
  std::string id;
  float x = 0, z = 0;   // centre, m
  bool signal = false;  // a signalised crossing: lamps and rule volumes on every approach
  std::vector<std::string> left_turn_from;  // approaches (road ids) checked for the left indicator
};

struct Road {
  std::string id;
  std::string from, to;    // junction ids; the road runs straight between them
  int lanes = 2;           // in both directions together: 2 or 4 (even, 2..6)
  bool lane_rule = false;  // a solid centre line whose crossing costs a chance
};

enum class BlockKind { buildings, park };

struct Block {
  std::string id;
  BlockKind kind = BlockKind::buildings;
  float min_x = 0, min_z = 0, max_x = 0, max_z = 0;  // footprint, m
  int min_floors = 2, max_floors = 5;                // buildings: floors, 1..12
  int trees = 0;                                     // parks: how many trees, 0..400
};

enum class PropKind { tree, pole, lamp };

struct Prop {
  PropKind kind = PropKind::tree;
  float x = 0, z = 0;  // m
};

// A closed path for traffic through junctions in order (the last joins the first); each step
// must follow a road.
struct Loop {
  std::string id;
  std::vector<std::string> through;
};

struct Layout {
  std::string file;          // where it was read from, for messages
  uint32_t seed = 1;         // the builder's random choices (building sizes, tree places)
  float lane_width = 3.5f;   // m, 2.5..5
  float pavement_width = 3;  // m, 1..8
  float lamp_spacing = 30;   // m between lamp posts along a road, 10..200; 0: none
  std::vector<Junction> junctions;
  std::vector<Road> roads;
  std::vector<Block> blocks;
  std::vector<Prop> props;
  std::vector<Loop> loops;

  const Junction* junction(std::string_view id) const;
  const Road* road(std::string_view id) const;
  // The road between two junctions, either way round; null when there is none.
  const Road* road_between(std::string_view a, std::string_view b) const;
};

// Limits on what a layout may hold, so that a bad file cannot make the builder run away.
inline constexpr size_t kMaxJunctions = 512;
inline constexpr size_t kMaxRoads = 1024;
inline constexpr size_t kMaxBlocks = 512;
inline constexpr size_t kMaxProps = 4096;
inline constexpr size_t kMaxLoops = 64;
inline constexpr size_t kMaxLoopLength = 256;
inline constexpr float kMaxCoordinate = 5000;  // m from the origin

// Reads and checks a layout; a fault is a td::SceneError naming the file and the JSON path
// (an unknown junction, a diagonal road, a block over a road, a value out of range...).
Layout parse_layout(const nlohmann::json& doc, const std::string& file);
Layout load_layout(const std::string& path);

}  // namespace game::town
