/*
 * Lists the settings of the box, sphere and capsule colliders by name and turns them into shape
 * descriptions, with sizes passed on unscaled.
 */
#include "platform/physics/primitive_colliders.h"

namespace td {

void BoxSettings::fields(Fields& f) {
  ColliderSettings::fields(f);
  f("size", size);
}

ShapeDesc BoxCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::box;
  d.size = settings.size;
  return d;
}

void SphereSettings::fields(Fields& f) {
  ColliderSettings::fields(f);
  f("radius", radius);
}

ShapeDesc SphereCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::sphere;
  d.radius = settings.radius;
  return d;
}

void CapsuleSettings::fields(Fields& f) {
  ColliderSettings::fields(f);
  f("radius", radius);
  f("height", height);
  f("direction", direction);
}

ShapeDesc CapsuleCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::capsule;
  d.radius = settings.radius;
  d.height = settings.height;
  // The cast relies on the numbering of Axis: x is 0, y is 1 and z is 2.
  d.axis = static_cast<int>(settings.direction);
  return d;
}

}  // namespace td
