// A building block: pastel walls with window bands, a flat roof edge, and on some variants a
// shop awning at street level. `size` is the block's footprint and height; the origin is its
// centre.
#include <algorithm>

#include "platform/render/models/model_parts.h"

namespace td::models {
namespace {
constexpr int kWalls[] = {0xF1E6C8, 0xD9896A, 0xB9D3E6, 0xBFE3C9, 0xE3CFA3};
constexpr int kAwnings[] = {0x2E86AB, 0xD7263D, 0x2E9E4F, 0xF29E1F};
}  // namespace

Model building(int variant, Vec3 size) {
  Model m;
  const Vec3 s{std::max(size.x, 1.0f), std::max(size.y, 1.0f), std::max(size.z, 1.0f)};
  Part walls = part(Primitive::box, {}, s, rgb(pick(kWalls, variant)));
  walls.texture = TextureKind::facade;
  walls.shine = 0.05f;
  m.push_back(walls);
  Part edge = part(Primitive::box, {0, s.y / 2 + 0.15f, 0}, {s.x + 0.3f, 0.3f, s.z + 0.3f},
                   rgb(pick(kWalls, variant)) * 0.8f);
  m.push_back(edge);
  if (variant % 2 == 1) {
    // A sloping shop awning over the street door, high at the wall: a wedge rising towards it.
    Part awning = part(Primitive::ramp, {0, -s.y / 2 + 2.7f, -s.z / 2 - 0.7f},
                       {s.x * 0.8f, 0.5f, 1.4f}, rgb(pick(kAwnings, variant / 2)));
    m.push_back(awning);
  }
  return m;
}

}  // namespace td::models
