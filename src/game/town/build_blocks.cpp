// Blocks of buildings around their edges, parks with trees, and the layout's loose props.
#include <algorithm>
#include <cmath>

#include "game/town/build_context.h"
#include "game/town/town_looks.h"

namespace game::town {

namespace {
constexpr float kFloorHeight = 3.2f;             // m
constexpr float kMinFront = 10, kMaxFront = 18;  // m of street front per building
constexpr float kMinDepth = 8, kMaxDepth = 14;   // m
constexpr float kMaxGap = 2;                     // m between neighbours
constexpr float kRowGap = 0.5f;                  // m between the rows of two sides
constexpr float kTreeHeight = 6;
constexpr float kTreeSpacing = 4;  // m at least between two park trees
constexpr int kTreeTries = 30;     // placement attempts per tree before the park is full

json tree(Build& b, const std::string& id, td::Vec3 at, Dice& dice) {
  json t = object(id, "Tree", at + td::Vec3{0, kTreeHeight / 2, 0});
  t["tag"] = "Tree";
  capsule_collider(t, 0.4f, kTreeHeight);
  renderer(t, looks::variant_of(looks::kTree, dice.between(0, 99)), {1, kTreeHeight, 1}, b.options);
  return std::move(b.count(t));
}

json building(Build& b, const Block& block, const std::string& id, const Rect& foot, bool shop,
              Dice& dice) {
  const int floors = dice.between(block.min_floors, block.max_floors);
  const float h = static_cast<float>(floors) * kFloorHeight;
  json o = object(id, "Building", foot.centre(h / 2));
  const td::Vec3 size{foot.width(), h, foot.depth()};
  box_collider(o, size);
  renderer(o, looks::variant_of(looks::kBuilding, dice.between(0, 99)), size, b.options);
  if (shop && b.options.renderers) {
    json awning = object(id + ".awning", "Awning", {0, -h / 2 + 3, 0});
    renderer(awning, looks::kAwnings[dice.between(0, 2)],
             {foot.width() + 0.6f, 0.3f, foot.depth() + 0.6f}, b.options);
    children(o).push_back(std::move(b.count(awning)));
  }
  return std::move(b.count(o));
}

// Lots along one edge of the block: `along_x` says which way the edge runs; `from`..`to` is the
// stretch to fill; `outer` is the edge's coordinate across, `inward` +1 or -1.
void fill_edge(Build& b, const Block& block, json& into, Dice& dice, bool along_x, float from,
               float to, float outer, float inward, float depth, int& n) {
  float at = from;
  while (to - at >= kMinFront) {
    float front = std::min(dice.between(kMinFront, kMaxFront), to - at);
    if (to - at - front < kMinFront) front = to - at;  // no sliver at the end
    const float a = outer, c = outer + inward * depth;
    Rect foot = along_x ? Rect{at, std::min(a, c), at + front, std::max(a, c)}
                        : Rect{std::min(a, c), at, std::max(a, c), at + front};
    const float gap = dice.between(0.0f, kMaxGap);
    // Shrink by the gap on the far side so that neighbours never touch.
    (along_x ? foot.max_x : foot.max_z) -= std::min(gap, front / 4);
    into.push_back(building(b, block, "town.block." + block.id + ".b" + std::to_string(n++), foot,
                            dice.between(0, 3) == 0, dice));
    at += front;
  }
}

void fill_buildings(Build& b, const Block& block, json& into) {
  Dice dice(b.layout.seed, block.id);
  const float w = block.max_x - block.min_x, d = block.max_z - block.min_z;
  const float depth = std::min(dice.between(kMinDepth, kMaxDepth), std::min(w, d) / 2);
  int n = 0;
  // North and south rows take the whole width; east and west fill what lies between them.
  fill_edge(b, block, into, dice, true, block.min_x, block.max_x, block.max_z, -1, depth, n);
  if (d > 2 * depth)
    fill_edge(b, block, into, dice, true, block.min_x, block.max_x, block.min_z, 1, depth, n);
  const float inner_w = w - 2 * depth;
  if (inner_w > 0 && d > 2 * depth + kMinFront) {
    const float depth_e = std::min(depth, inner_w / 2);
    const float from = block.min_z + depth + kRowGap, to = block.max_z - depth - kRowGap;
    fill_edge(b, block, into, dice, false, from, to, block.max_x, -1, depth_e, n);
    if (inner_w > 2 * depth_e)
      fill_edge(b, block, into, dice, false, from, to, block.min_x, 1, depth_e, n);
  }
}

void fill_park(Build& b, const Block& block, json& into) {
  Dice dice(b.layout.seed, block.id);
  std::vector<td::Vec3> placed;
  for (int i = 0; i < block.trees; ++i) {
    for (int attempt = 0; attempt < kTreeTries; ++attempt) {
      const td::Vec3 p{dice.between(block.min_x + 1, block.max_x - 1), 0,
                       dice.between(block.min_z + 1, block.max_z - 1)};
      const bool free = std::none_of(placed.begin(), placed.end(),
                                     [&](td::Vec3 q) { return td::distance(p, q) < kTreeSpacing; });
      if (!free) continue;
      placed.push_back(p);
      into.push_back(tree(b, "town.block." + block.id + ".t" + std::to_string(i), p, dice));
      break;
    }
  }
}
}  // namespace

void build_blocks(Build& b, json& into) {
  for (const Block& block : b.layout.blocks) {
    json o = object("town.block." + block.id, "Block_" + block.id, {});
    json& inside = children(b.count(o));
    if (block.kind == BlockKind::buildings) {
      fill_buildings(b, block, inside);
    } else {
      if (b.options.renderers) {
        const Rect r{block.min_x, block.min_z, block.max_x, block.max_z};
        json lawn = object("town.block." + block.id + ".lawn", "Lawn", r.centre(0.02f));
        renderer(lawn, looks::kLawn, {r.width(), 0.02f, r.depth()}, b.options);
        inside.push_back(std::move(b.count(lawn)));
      }
      fill_park(b, block, inside);
    }
    into.push_back(std::move(o));
  }
}

void build_props(Build& b, json& into) {
  Dice dice(b.layout.seed, "props");
  for (size_t i = 0; i < b.layout.props.size(); ++i) {
    const Prop& p = b.layout.props[i];
    const std::string id = "town.prop" + std::to_string(i);
    const td::Vec3 at{p.x, 0, p.z};
    if (p.kind == PropKind::tree) {
      into.push_back(tree(b, id, at, dice));
      continue;
    }
    const bool pole = p.kind == PropKind::pole;
    const float h = pole ? 5.0f : 6.0f;
    json o = object(id, pole ? "Pole" : "LampPost", at + td::Vec3{0, h / 2, 0});
    if (pole) o["tag"] = "Poll";
    capsule_collider(o, pole ? 0.15f : 0.12f, h);
    renderer(o, pole ? looks::kPole : looks::kLamp, {0.3f, h, 0.3f}, b.options);
    into.push_back(std::move(b.count(o)));
  }
}

}  // namespace game::town
