#pragma once
// Helpers the model builders share.
#include "platform/render/model.h"

namespace td::models {

inline Vec3 rgb(int hex) {
  return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f};
}

inline Part part(Primitive mesh, Vec3 position, Vec3 size, Vec3 color) {
  Part p;
  p.mesh = mesh;
  p.position = position;
  p.size = size;
  p.color = color;
  return p;
}

// Picks from a palette by variant, wrapping; negative variants count as 0.
template <class T, size_t N>
const T& pick(const T (&palette)[N], int variant) {
  return palette[static_cast<size_t>(variant < 0 ? 0 : variant) % N];
}

Model car(int variant);
Model traffic_signal();
Model street_lamp();
Model tree(int variant);
Model hurdle();
Model building(int variant, Vec3 size);
Model pedestrian(int variant);

}  // namespace td::models
