/*
 * Lists a terrain's settings, the shared collider ones first, and describes them to the shape
 * builder as a heightfield.
 */
#include "platform/physics/terrain_collider.h"

namespace td {

void TerrainSettings::fields(Fields& f) {
  ColliderSettings::fields(f);
  f("samples_x", samples_x);
  f("samples_z", samples_z);
  f("heights", heights);
  f("size", size);
}

ShapeDesc TerrainCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::heightfield;
  // Lent, not copied: the description must not outlive these settings.
  d.heights = &settings.heights;
  d.samples_x = settings.samples_x;
  d.samples_z = settings.samples_z;
  d.size = settings.size;
  return d;
}

}  // namespace td
