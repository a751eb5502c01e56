// A tree: a brown trunk with one to three rounded crowns in one of three greens.
#include "platform/render/models/model_parts.h"

namespace td::models {
namespace {
constexpr int kGreens[] = {0x4F9A3A, 0x3E8A44, 0x68AE3C};
}

Model tree(int variant) {
  Model m;
  m.push_back(part(Primitive::cylinder, {0, 1.3f, 0}, {0.3f, 2.6f, 0.3f}, rgb(0x7A5230)));
  const Vec3 green = rgb(pick(kGreens, variant));
  int crowns = 1 + (variant < 0 ? 0 : variant) % 3;
  const Vec3 spots[] = {{0, 3.3f, 0}, {0.55f, 2.8f, 0.3f}, {-0.45f, 2.9f, -0.35f}};
  const float sizes[] = {2.4f, 1.7f, 1.6f};
  for (int i = 0; i < crowns; ++i) {
    Part crown =
        part(Primitive::sphere, spots[i], Vec3::one() * sizes[i], green * (1.0f - 0.07f * i));
    crown.shine = 0.05f;
    m.push_back(crown);
  }
  return m;
}

}  // namespace td::models
