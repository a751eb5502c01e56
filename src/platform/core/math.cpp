/*
 * Works out rotations as unit quaternions: from Euler angles and back, from a viewing direction,
 * between two rotations, and the angle separating them. The functions keep no state, and inputs
 * given as quaternions are expected to have unit length.
 */
#include "platform/core/math.h"

#include <algorithm>

namespace td {

Quat Quat::euler_degrees(Vec3 deg) {
  Quat qx = axis_angle(Vec3::right(), deg.x * kDegToRad);
  Quat qy = axis_angle(Vec3::up(), deg.y * kDegToRad);
  Quat qz = axis_angle(Vec3::forward(), deg.z * kDegToRad);
  return (qy * qx * qz).normalized();
}

Vec3 Quat::euler_degrees() const {
  // Inverse of y * x * z: pitch from the rotated forward's height, yaw and roll around it.
  float sinx = 2.0f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinx = std::clamp(sinx, -1.0f, 1.0f);
  float ex = std::asin(sinx);
  float ey, ez;
  // Within about 0.8 degrees of straight up or down, yaw and roll turn about nearly the same axis,
  // so the whole turn is given to yaw and roll is set to zero.
  if (std::fabs(sinx) < 0.9999f) {
    ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  } else {
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0.0f;
  }
  // Moves negative angles up a full turn: -90 becomes 270.
  auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
  return {wrap(ex * kRadToDeg), wrap(ey * kRadToDeg), wrap(ez * kRadToDeg)};
}

Quat look_rotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  // A zero direction gives the identity rotation.
  if (f.length_squared() < 1e-12f) return {};
  Vec3 r = cross(up, f).normalized();
  // When up and f are parallel their cross product vanishes, and normalized() returns zero for it.
  if (r.length_squared() < 1e-12f)
    r = cross(Vec3::right(), f).normalized();  // looking straight up/down
  Vec3 u = cross(f, r);
  // Rotation matrix columns r, u, f -> quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // The branches pick a large component to divide by, keeping s well away from zero. For the
  // identity matrix the trace is 3, s is 4 and w is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quat slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping one takes the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(th) approaches zero, so a straight blend replaces the division
  // by it.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float angle_degrees(Quat a, Quat b) {
  // The dot product is the cosine of half the angle: 0.7071 gives 45, doubled to 90 degrees. The
  // absolute value makes q and -q count as equal.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

}  // namespace td
