// A street lamp: a dark grey pole with an arm and a lamp head over the road (+x).
#include "platform/render/models/model_parts.h"

namespace td::models {

Model street_lamp() {
  Model m;
  const Vec3 grey = rgb(0x4A4E55);
  m.push_back(part(Primitive::cylinder, {0, 2.5f, 0}, {0.16f, 5.0f, 0.16f}, grey));
  m.push_back(part(Primitive::cylinder, {0, 0.15f, 0}, {0.3f, 0.3f, 0.3f}, grey));
  m.push_back(part(Primitive::box, {0.5f, 4.95f, 0}, {1.0f, 0.08f, 0.1f}, grey));
  Part head = part(Primitive::box, {1.0f, 4.88f, 0}, {0.5f, 0.12f, 0.22f}, rgb(0xFFF4D6));
  head.glow = 0.5f;
  m.push_back(head);
  return m;
}

}  // namespace td::models
