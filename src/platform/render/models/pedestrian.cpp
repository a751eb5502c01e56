// A pedestrian: legs, a capsule body in a shirt colour, and a head. About 1.75 m tall.
#include "platform/render/models/model_parts.h"

namespace td::models {
namespace {
constexpr int kShirts[] = {0xE94F37, 0x3F88C5, 0xF6AE2D, 0x44BBA4, 0x9B5DE5, 0xF4F4F0};
constexpr int kSkins[] = {0xF1C27D, 0xC68642, 0x8D5524, 0xFFDBAC};
}  // namespace

Model pedestrian(int variant) {
  Model m;
  const Vec3 trousers = rgb(0x2F3A4F);
  m.push_back(part(Primitive::cylinder, {-0.1f, 0.42f, 0}, {0.16f, 0.84f, 0.16f}, trousers));
  m.push_back(part(Primitive::cylinder, {0.1f, 0.42f, 0}, {0.16f, 0.84f, 0.16f}, trousers));
  const Vec3 shirt = rgb(pick(kShirts, variant));
  m.push_back(part(Primitive::cylinder, {0, 1.15f, 0}, {0.44f, 0.6f, 0.3f}, shirt));
  m.push_back(part(Primitive::sphere, {0, 1.45f, 0}, {0.44f, 0.2f, 0.3f}, shirt));
  m.push_back(
      part(Primitive::sphere, {0, 1.62f, 0}, {0.24f, 0.26f, 0.24f}, rgb(pick(kSkins, variant))));
  return m;
}

}  // namespace td::models
