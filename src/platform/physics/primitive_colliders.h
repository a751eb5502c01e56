#pragma once
// Box, sphere and capsule colliders. Sizes are in the object's local units (scaled with it).
#include "platform/physics/collider.h"

namespace td {

struct BoxSettings : ColliderSettings {
  Vec3 size{1, 1, 1};  // m, full edge lengths, each > 0
  void fields(Fields& f);
};

class BoxCollider : public Collider {
  TD_BEHAVIOUR(BoxCollider)
 public:
  BoxSettings settings;
  const ColliderSettings& common() const override { return settings; }
  ShapeDesc shape() const override;
  void fields(Fields& f) override { settings.fields(f); }
};

struct SphereSettings : ColliderSettings {
  float radius = 0.5f;  // m, > 0; scaled by the largest axis of the object's scale
  void fields(Fields& f);
};

class SphereCollider : public Collider {
  TD_BEHAVIOUR(SphereCollider)
 public:
  SphereSettings settings;
  const ColliderSettings& common() const override { return settings; }
  ShapeDesc shape() const override;
  void fields(Fields& f) override { settings.fields(f); }
};

enum class Axis { x = 0, y = 1, z = 2 };

struct CapsuleSettings : ColliderSettings {
  float radius = 0.5f;       // m, > 0
  float height = 2.0f;       // m, total length caps included; below 2 * radius it is a sphere
  Axis direction = Axis::y;  // the long axis, in the object's frame
  void fields(Fields& f);
};

class CapsuleCollider : public Collider {
  TD_BEHAVIOUR(CapsuleCollider)
 public:
  CapsuleSettings settings;
  const ColliderSettings& common() const override { return settings; }
  ShapeDesc shape() const override;
  void fields(Fields& f) override { settings.fields(f); }
};

}  // namespace td
