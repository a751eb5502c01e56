#pragma once
// Triangle meshes: static geometry (roads, kerbs, buildings). On a moving body only the convex
// hull of the vertices can collide, so `convex` is implied there.
#include <vector>

#include "platform/physics/collider.h"

namespace td {

struct MeshSettings : ColliderSettings {
  std::vector<Vec3> vertices;    // m, local
  std::vector<int32_t> indices;  // three per triangle, into vertices
  bool convex = false;           // collide with the convex hull instead of the triangles
  void fields(Fields& f);
};

class MeshCollider : public Collider {
  TD_BEHAVIOUR(MeshCollider)
 public:
  MeshSettings settings;
  const ColliderSettings& common() const override { return settings; }
  ShapeDesc shape() const override;
  void fields(Fields& f) override { settings.fields(f); }
};

}  // namespace td
