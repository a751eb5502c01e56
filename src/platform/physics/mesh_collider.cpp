/*
 * Lists a mesh collider's settings by name and describes its shape for the code that builds it.
 */
#include "platform/physics/mesh_collider.h"

namespace td {

void MeshSettings::fields(Fields& f) {
  ColliderSettings::fields(f);
  f("vertices", vertices);
  f("indices", indices);
  f("convex", convex);
}

ShapeDesc MeshCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::mesh;
  // These are pointers into settings, not copies, so the description must not outlive this
  // collider.
  d.vertices = &settings.vertices;
  d.indices = &settings.indices;
  d.convex = settings.convex;
  return d;
}

}  // namespace td
