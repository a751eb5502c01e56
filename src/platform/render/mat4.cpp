/*
 * Builds and applies the matrices that carry a point from object to world, to view and then to
 * clip space. Vectors are columns, so a chain reads right to left: projection * view * trs. The
 * view matrix flips z, and both projections count on that, taking what lies ahead as negative z.
 */
#include "platform/render/mat4.h"

#include <cmath>

namespace td {

// Sums into a fresh matrix, so either operand may also be the target of the assignment.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

// A w close to zero skips the divide, which avoids infinities but leaves the point unprojected.
Vec3 Mat4::transform_point(Vec3 p) const {
  float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  return std::abs(w) > 1e-12f ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

// Leaves out the translation column; the result keeps any scale and is not normalized.
Vec3 Mat4::transform_dir(Vec3 d) const {
  return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z,
          at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
          at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

// The columns are the scaled, rotated axes, so scale acts first, then rotation, then translation.
Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
  Mat4 out;
  Vec3 ax = r * Vec3{s.x, 0, 0}, ay = r * Vec3{0, s.y, 0}, az = r * Vec3{0, 0, s.z};
  out.at(0, 0) = ax.x, out.at(1, 0) = ax.y, out.at(2, 0) = ax.z;
  out.at(0, 1) = ay.x, out.at(1, 1) = ay.y, out.at(2, 1) = ay.z;
  out.at(0, 2) = az.x, out.at(1, 2) = az.y, out.at(2, 2) = az.z;
  out.at(0, 3) = t.x, out.at(1, 3) = t.y, out.at(2, 3) = t.z;
  return out;
}

Mat4 Mat4::view(Vec3 eye, Quat rot) {
  // Inverse of the eye's pose, then flip z so that forward becomes -z.
  Quat inv = rot.conjugate();
  Mat4 r = trs(Vec3{}, inv, Vec3::one());
  Vec3 t = inv * (-eye);
  r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
  // Must follow the translation, since that row's offset flips too: with the eye at z = -10 and no
  // rotation, the origin lands at z = -10, ahead of the eye.
  for (int c = 0; c < 4; ++c) r.at(2, c) = -r.at(2, c);
  return r;
}

Mat4 Mat4::perspective(float fov_y_degrees, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.0f / std::tan(fov_y_degrees * kDegToRad * 0.5f);
  // Clears the identity's 1 in the corner, so that w becomes -z alone. With n = 1 and f = 3, z =
  // -1 maps to depth -1 and z = -3 to 3 / 3 = 1.
  r.m.fill(0);
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  r.at(2, 2) = (f + n) / (n - f);
  r.at(2, 3) = 2 * f * n / (n - f);
  r.at(3, 2) = -1;
  return r;
}

// Keeps the identity's last row, so w stays 1 and depth is linear. Opposite bounds must differ.
Mat4 Mat4::ortho(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  o.at(0, 0) = 2 / (r - l);
  o.at(1, 1) = 2 / (t - b);
  o.at(2, 2) = -2 / (f - n);
  o.at(0, 3) = -(r + l) / (r - l);
  o.at(1, 3) = -(t + b) / (t - b);
  o.at(2, 3) = -(f + n) / (f - n);
  return o;
}

}  // namespace td
