/*
 * Turns a collider's description into a Bullet shape with the object's world scale baked in, and
 * makes the key by which later edits are noticed. build_shape picks a builder by kind; the
 * builders check the scaled data and hand what fails to fallback, so the caller still gets a
 * shape. Triangle mesh and heightfield shapes read their numbers from buffers in the same
 * ShapeData, which must therefore live as long as the shape.
 */
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/convert.h"
#include "platform/physics/shape_data.h"

namespace td::phys {

namespace {

constexpr float kMinSize = 1e-3f;  // m: anything thinner is a data error

float abs_max(float a, float b) {
  return std::max(std::fabs(a), std::fabs(b));
}

ShapeData fallback(const std::string& who, const std::string& why) {
  log_warning(who + ": " + why + "; using a tiny sphere");
  ShapeData d;
  d.shape = std::make_unique<btSphereShape>(0.01f);
  return d;
}

ShapeData box(const ShapeDesc& s, Vec3 scale, const std::string& who) {
  // Bullet takes half extents. Mirrored scales lose their sign: size 2 at scale -3 gives 3.
  btVector3 half(std::fabs(s.size.x * scale.x) * 0.5f, std::fabs(s.size.y * scale.y) * 0.5f,
                 std::fabs(s.size.z * scale.z) * 0.5f);
  // The shortest half extent decides both the size check and the margin: a box 0.1 m thin has 0.05
  // here and gets a margin of 0.01 m.
  float thinnest = half[half.minAxis()];
  if (!(thinnest >= kMinSize * 0.5f)) return fallback(who, "box size must be positive");
  ShapeData d;
  auto shape = std::make_unique<btBoxShape>(half);
  // The default 4 cm margin would round off small boxes.
  shape->setMargin(std::min(0.04f, thinnest * 0.2f));
  d.shape = std::move(shape);
  return d;
}

ShapeData sphere(const ShapeDesc& s, Vec3 scale, const std::string& who) {
  // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, -3, 2)
  // gives 1.5.
  float r = s.radius * std::max(std::fabs(scale.x), abs_max(scale.y, scale.z));
  // Negated rather than written as r < kMinSize, so that a NaN radius is refused too.
  if (!(r >= kMinSize)) return fallback(who, "sphere radius must be positive");
  ShapeData d;
  d.shape = std::make_unique<btSphereShape>(r);
  return d;
}

ShapeData capsule(const ShapeDesc& s, Vec3 scale, const std::string& who) {
  int axis = std::clamp(s.axis, 0, 2);
  float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
  // The caps must stay round, so the larger of the two cross scales sets the radius.
  float across = axis == 0   ? abs_max(scale.y, scale.z)
                 : axis == 1 ? abs_max(scale.x, scale.z)
                             : abs_max(scale.x, scale.y);
  float r = s.radius * across;
  float h = s.height * std::fabs(along);
  if (!(r >= kMinSize)) return fallback(who, "capsule radius must be positive");
  // Our height includes both caps, Bullet's only the part between them: height 2 with radius 0.5
  // leaves 1. A height below the diameter leaves 0, which is a plain sphere.
  float cylinder = std::max(0.0f, h - 2 * r);
  ShapeData d;
  if (axis == 0) {
    d.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  } else if (axis == 1) {
    d.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  } else {
    d.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  }
  return d;
}

// Scales the vertices into d.floats, then builds either a hull or a triangle mesh. Both the vertex
// and the index pointer must be set, even when a hull is wanted.
ShapeData mesh(const ShapeDesc& s, Vec3 scale, bool on_body, const std::string& who) {
  const auto& v = *s.vertices;
  const auto& idx = *s.indices;
  if (v.empty()) return fallback(who, "mesh has no vertices");
  ShapeData d;
  d.floats.reserve(v.size() * 3);
  for (Vec3 p : v) {
    d.floats.push_back(p.x * scale.x);
    d.floats.push_back(p.y * scale.y);
    d.floats.push_back(p.z * scale.z);
  }
  // Bullet's BVH triangle mesh is for static geometry only, so a mesh on a body becomes a hull
  // whatever its convex flag says. The hull ignores the indices and fills in hollows.
  if (s.convex || on_body) {
    auto hull = std::make_unique<btConvexHullShape>(d.floats.data(), static_cast<int>(v.size()),
                                                    static_cast<int>(3 * sizeof(btScalar)));
    hull->recalcLocalAabb();
    d.shape = std::move(hull);
    return d;
  }
  if (idx.empty() || idx.size() % 3 != 0) return fallback(who, "mesh indices must come in threes");
  // Bullet follows the indices without checking them, so a bad one would read outside d.floats.
  for (int32_t i : idx)
    if (i < 0 || static_cast<size_t>(i) >= v.size())
      return fallback(who, "mesh index " + std::to_string(i) + " is out of range");
  d.ints.assign(idx.begin(), idx.end());
  // This array keeps pointers into d.ints and d.floats, not copies. Neither vector may grow from
  // here on; moving d is fine, as a moved vector keeps its storage.
  d.mesh = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(d.ints.size() / 3), d.ints.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(v.size()), d.floats.data(), static_cast<int>(3 * sizeof(btScalar)));
  d.shape = std::make_unique<btBvhTriangleMeshShape>(d.mesh.get(), true);
  return d;
}

ShapeData heightfield(const ShapeDesc& s, Vec3 scale, const std::string& who) {
  if (s.samples_x < 2 || s.samples_z < 2) return fallback(who, "terrain needs 2 x 2 samples");
  size_t n = static_cast<size_t>(s.samples_x) * static_cast<size_t>(s.samples_z);
  // Bullet reads samples_x * samples_z heights through a bare pointer, so the count must match
  // exactly.
  if (s.heights->size() != n)
    return fallback(who, "terrain needs " + std::to_string(n) + " heights, has " +
                             std::to_string(s.heights->size()));
  float sx = std::fabs(s.size.x * scale.x), sz = std::fabs(s.size.z * scale.z);
  if (sx < kMinSize || sz < kMinSize) return fallback(who, "terrain size must be positive");
  ShapeData d;
  d.floats.reserve(n);
  // Heights are scaled here with their sign kept, so a negative y scale turns hills into valleys.
  for (float h : *s.heights) d.floats.push_back(h * s.size.y * scale.y);
  auto [lo, hi] = std::minmax_element(d.floats.begin(), d.floats.end());
  float min_h = *lo, max_h = *hi;
  // The 1 makes y the up axis. The shape keeps the pointer to d.floats.
  auto hf = std::make_unique<btHeightfieldTerrainShape>(s.samples_x, s.samples_z, d.floats.data(),
                                                        min_h, max_h, 1, false);
  // Bullet spaces samples one unit apart, so this is the width of a gap: 5 samples over 10 m have
  // 4 gaps of 2.5 m. The y factor stays 1 because the heights are already scaled.
  hf->setLocalScaling(btVector3(sx / static_cast<float>(s.samples_x - 1), 1,
                                sz / static_cast<float>(s.samples_z - 1)));
  d.shape = std::move(hf);
  // Bullet centres a heightfield on its bounds; ours starts at the object's origin.
  d.offset.setOrigin(btVector3(sx * 0.5f, (min_h + max_h) * 0.5f, sz * 0.5f));
  return d;
}

}  // namespace

ShapeData build_shape(const ShapeDesc& desc, Vec3 scale, bool on_body, const std::string& who) {
  switch (desc.kind) {
    case ShapeDesc::Kind::box:
      return box(desc, scale, who);
    case ShapeDesc::Kind::sphere:
      return sphere(desc, scale, who);
    case ShapeDesc::Kind::capsule:
      return capsule(desc, scale, who);
    case ShapeDesc::Kind::mesh:
      return mesh(desc, scale, on_body, who);
    case ShapeDesc::Kind::heightfield:
      if (on_body) return fallback(who, "a terrain cannot move with a rigid body");
      return heightfield(desc, scale, who);
  }
  return fallback(who, "unknown shape");
}

// Arrays enter the key by length only, which keeps the comparison cheap for large meshes and
// terrains. The object's scale is not part of it.
ShapeKey shape_key(const Collider& c) {
  ShapeDesc d = c.shape();
  ShapeKey k;
  k.kind = d.kind;
  k.size = d.size;
  k.radius = d.radius;
  k.height = d.height;
  k.axis = d.axis;
  k.convex = d.convex;
  k.count_a = d.vertices ? d.vertices->size() : d.heights ? d.heights->size() : 0;
  k.count_b = d.indices ? d.indices->size() : 0;
  k.samples_x = d.samples_x;
  k.samples_z = d.samples_z;
  k.common = c.common();
  return k;
}

}  // namespace td::phys
