#pragma once
// A heightfield. The object's origin is the grid's corner; the grid spans +x and +z.
#include <vector>

#include "platform/physics/collider.h"

namespace td {

struct TerrainSettings : ColliderSettings {
  int32_t samples_x = 2;       // heights per row, >= 2
  int32_t samples_z = 2;       // rows, >= 2
  std::vector<float> heights;  // samples_x * samples_z values, row by row along x; 0..1 usually
  Vec3 size{10, 1, 10};        // m: extent along x, height of a sample of 1, extent along z
  void fields(Fields& f);
};

class TerrainCollider : public Collider {
  TD_BEHAVIOUR(TerrainCollider)
 public:
  TerrainSettings settings;
  const ColliderSettings& common() const override { return settings; }
  ShapeDesc shape() const override;
  void fields(Fields& f) override { settings.fields(f); }
};

}  // namespace td
