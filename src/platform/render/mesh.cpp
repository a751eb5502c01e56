#include "platform/render/mesh.h"

#include <array>
#include <cmath>

namespace td {
namespace {

constexpr float kPi = 3.14159265358979f;
// Facets around cylinders and spheres: enough for a low-poly town up close, and for far objects
// and shadows, where a facet is a few pixels, half as many.
constexpr int kRoundSegments = 16;
constexpr int kLowRoundSegments = 8;

// A flat quad from four corners in order; the normal comes from their winding.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  // Counter-clockwise seen from outside in a right-handed sense of the corner order.
  Vec3 n = cross(b - a, d - a).normalized();
  auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, 0, 0});
  m.vertices.push_back({b, n, 1, 0});
  m.vertices.push_back({c, n, 1, 1});
  m.vertices.push_back({d, n, 0, 1});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

void triangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 n = cross(b - a, c - a).normalized();
  auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, 0, 0});
  m.vertices.push_back({b, n, 1, 0});
  m.vertices.push_back({c, n, 0, 1});
  for (uint32_t i : {0u, 1u, 2u}) m.indices.push_back(base + i);
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  // Top: u along x, v along z, so a road's texture runs along its length (z).
  quad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});
  quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});
  quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
  quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});
  quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});
  quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});
  // Top face uv: (x, z) so that u runs across a road and v along it.
  for (int i = 0; i < 4; ++i) {
    Vertex& v = m.vertices[static_cast<size_t>(i)];
    v.u = v.position.x + h;
    v.v = v.position.z + h;
  }
  return m;
}

MeshData plane() {
  MeshData m;
  quad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
  for (Vertex& v : m.vertices) v.u = v.position.x + 0.5f, v.v = v.position.z + 0.5f;
  return m;
}

MeshData ramp() {
  MeshData m;
  const float h = 0.5f;
  Vec3 fl{-h, -h, h}, fr{h, -h, h}, bl{-h, -h, -h}, br{h, -h, -h};
  Vec3 tl{-h, h, h}, tr{h, h, h};
  quad(m, bl, tl, tr, br);  // slope
  quad(m, bl, br, fr, fl);  // bottom
  quad(m, fl, fr, tr, tl);  // high end
  triangle(m, br, tr, fr);  // right side
  triangle(m, bl, fl, tl);  // left side
  for (Vertex& v : m.vertices) v.u = v.position.x + h, v.v = v.position.z + h;
  return m;
}

MeshData cylinder(int segments) {
  MeshData m;
  const float r = 0.5f, h = 0.5f;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
    Vec3 p0{r * std::sin(a0), 0, r * std::cos(a0)}, p1{r * std::sin(a1), 0, r * std::cos(a1)};
    // Side with smooth normals.
    auto base = static_cast<uint32_t>(m.vertices.size());
    float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
    m.vertices.push_back({p0 + Vec3{0, -h, 0}, p0.normalized(), u0, 0});
    m.vertices.push_back({p1 + Vec3{0, -h, 0}, p1.normalized(), u1, 0});
    m.vertices.push_back({p1 + Vec3{0, h, 0}, p1.normalized(), u1, 1});
    m.vertices.push_back({p0 + Vec3{0, h, 0}, p0.normalized(), u0, 1});
    for (uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + k);
    triangle(m, Vec3{0, h, 0}, p0 + Vec3{0, h, 0}, p1 + Vec3{0, h, 0});
    triangle(m, Vec3{0, -h, 0}, p1 + Vec3{0, -h, 0}, p0 + Vec3{0, -h, 0});
  }
  return m;
}

MeshData sphere(int segments) {
  MeshData m;
  const int rings = segments / 2;
  for (int y = 0; y <= rings; ++y) {
    float phi = kPi * y / rings;
    for (int x = 0; x <= segments; ++x) {
      float theta = 2 * kPi * x / segments;
      Vec3 n{std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)};
      m.vertices.push_back(
          {n * 0.5f, n, static_cast<float>(x) / segments, static_cast<float>(y) / rings});
    }
  }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t y = 0; y < static_cast<uint32_t>(rings); ++y)
    for (uint32_t x = 0; x < static_cast<uint32_t>(segments); ++x) {
      uint32_t a = y * row + x, b = a + row;
      for (uint32_t k : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(k);
    }
  return m;
}

}  // namespace

std::optional<Primitive> primitive_named(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, Primitive>, kPrimitiveCount> kNames{
      {{"box", Primitive::box},
       {"cylinder", Primitive::cylinder},
       {"sphere", Primitive::sphere},
       {"plane", Primitive::plane},
       {"ramp", Primitive::ramp}}};
  for (auto& [n, p] : kNames)
    if (n == name) return p;
  return std::nullopt;
}

MeshData build_mesh(Primitive p, MeshDetail detail) {
  const int segments = detail == MeshDetail::full ? kRoundSegments : kLowRoundSegments;
  switch (p) {
    case Primitive::box:
      return box();
    case Primitive::cylinder:
      return cylinder(segments);
    case Primitive::sphere:
      return sphere(segments);
    case Primitive::plane:
      return plane();
    case Primitive::ramp:
      return ramp();
  }
  return box();
}

}  // namespace td
