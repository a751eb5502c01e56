#include <gtest/gtest.h>

#include "platform/render/mat4.h"
#include "platform/render/mesh.h"

namespace td {
namespace {

// Every built-in mesh: indices in range, unit normals, inside the unit box, and each face's
// normal pointing away from the centre (the plane faces up), at both levels of detail.
TEST(MeshTest, BuiltInMeshesAreClosedOutwardFacingAndUnitSized) {
  for (MeshDetail detail : {MeshDetail::full, MeshDetail::low})
    for (int i = 0; i < kPrimitiveCount; ++i) {
      auto p = static_cast<Primitive>(i);
      MeshData m = build_mesh(p, detail);
      SCOPED_TRACE(testing::Message()
                   << "primitive " << i << " detail " << static_cast<int>(detail));
      ASSERT_GT(m.triangles(), 0u);
      ASSERT_EQ(m.indices.size() % 3, 0u);
      for (uint32_t idx : m.indices) ASSERT_LT(idx, m.vertices.size());
      for (const Vertex& v : m.vertices) {
        EXPECT_NEAR(v.normal.length(), 1, 1e-4);
        for (float c : {v.position.x, v.position.y, v.position.z})
          EXPECT_LE(std::abs(c), 0.5f + 1e-5f);
      }
      for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vertex& a = m.vertices[m.indices[t]];
        Vec3 centre = (a.position + m.vertices[m.indices[t + 1]].position +
                       m.vertices[m.indices[t + 2]].position) /
                      3;
        Vec3 out = p == Primitive::plane ? Vec3::up() : centre;
        EXPECT_GT(dot(a.normal, out), -1e-4f) << "triangle " << t / 3 << " faces inwards";
      }
    }
}

// The low detail is what far objects and shadows cost: round meshes must really get cheaper.
TEST(MeshTest, LowDetailCutsRoundMeshesAndKeepsFlatOnes) {
  for (Primitive p : {Primitive::cylinder, Primitive::sphere})
    EXPECT_LE(build_mesh(p, MeshDetail::low).triangles() * 2,
              build_mesh(p, MeshDetail::full).triangles());
  EXPECT_EQ(build_mesh(Primitive::box, MeshDetail::low).triangles(),
            build_mesh(Primitive::box).triangles());
}

TEST(MeshTest, NamesMapToPrimitivesAndUnknownNamesDoNot) {
  EXPECT_EQ(primitive_named("ramp"), Primitive::ramp);
  EXPECT_EQ(primitive_named("cylinder"), Primitive::cylinder);
  EXPECT_FALSE(primitive_named("Box"));
  EXPECT_FALSE(primitive_named(""));
}

// The view keeps the engine's handedness: right of the eye lands right on screen, up lands up,
// and a point ahead is in front of the near plane.
TEST(MeshTest, ViewAndProjectionKeepRightRightAndUpUp) {
  Quat yaw = Quat::euler_degrees({0, 90, 0});  // looking along +x
  Mat4 vp = Mat4::perspective(60, 16.0f / 9, 0.3f, 1000) * Mat4::view({0, 2, 0}, yaw);
  struct Case {
    Vec3 world;
    float sx, sy;  // expected signs of the screen position
  } cases[] = {{{10, 2, 0}, 0, 0}, {{10, 2, -3}, 1, 0}, {{10, 5, 0}, 0, 1}, {{10, 0, 3}, -1, -1}};
  for (const Case& c : cases) {
    Vec3 ndc = vp.transform_point(c.world);
    SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
    auto sign = [](float v) { return std::abs(v) < 1e-4f ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
    EXPECT_EQ(sign(ndc.x), c.sx);
    EXPECT_EQ(sign(ndc.y), c.sy);
  }
}

}  // namespace
}  // namespace td
