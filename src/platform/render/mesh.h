#pragma once
// Built-in meshes, unit sized and centred on the origin so that a part's size scales them:
// box 1 x 1 x 1, cylinder 1 across and 1 high along y, sphere 1 across, plane 1 x 1 facing up,
// ramp a wedge 1 x 1 x 1 rising towards +z.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace td {

enum class Primitive : uint8_t { box, cylinder, sphere, plane, ramp };
inline constexpr int kPrimitiveCount = 5;

std::optional<Primitive> primitive_named(std::string_view name);

struct Vertex {
  Vec3 position;
  Vec3 normal;
  float u = 0, v = 0;
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
  size_t triangles() const { return indices.size() / 3; }
};

// How finely round meshes are cut; flat ones are the same at both.
enum class MeshDetail : uint8_t { full, low };

MeshData build_mesh(Primitive p, MeshDetail detail = MeshDetail::full);

}  // namespace td
