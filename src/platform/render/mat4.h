#pragma once
// Column-major 4x4 matrices for drawing, in the engine's left-handed frame (+z forward, y up).
#include <array>

#include "platform/core/math.h"

namespace td {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major

  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  Mat4 operator*(const Mat4& o) const;
  Vec3 transform_point(Vec3 p) const;  // with the divide by w
  Vec3 transform_dir(Vec3 d) const;

  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  // World to view: the eye at `eye` looking along `rot`'s +z; the result looks down -z as GL wants.
  static Mat4 view(Vec3 eye, Quat rot);
  static Mat4 perspective(float fov_y_degrees, float aspect, float near_clip, float far_clip);
  static Mat4 ortho(float l, float r, float b, float t, float n, float f);
};

}  // namespace td
