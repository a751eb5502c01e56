#pragma once
// A Bullet shape built from a collider's description, with the data it points into.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/collider.h"

namespace td::phys {

struct ShapeData {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::vector<btScalar> floats;  // mesh vertices or heights, scaled
  std::vector<int> ints;         // mesh indices
  // Where the shape sits relative to the collider's centre (heightfields centre themselves).
  btTransform offset = btTransform::getIdentity();
};

// Builds the shape at `scale` (the object's world scale). Invalid data gives a tiny sphere and a
// warning naming `who`, so a bad scene value never crashes the world.
ShapeData build_shape(const ShapeDesc& desc, Vec3 scale, bool on_body, const std::string& who);

// What a built shape depends on, compared each step to notice edits.
struct ShapeKey {
  ShapeDesc::Kind kind{};
  Vec3 size;
  float radius = 0, height = 0;
  int axis = 0;
  bool convex = false;
  size_t count_a = 0, count_b = 0;
  int samples_x = 0, samples_z = 0;
  ColliderSettings common;
  bool operator==(const ShapeKey&) const = default;
};
ShapeKey shape_key(const Collider& c);

}  // namespace td::phys
