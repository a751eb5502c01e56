#pragma once
// Conversions between the engine's math types and Bullet's (same axes, same quaternion order).
#include <LinearMath/btTransform.h>

#include "platform/core/math.h"

namespace td::phys {

inline btVector3 to_bt(Vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion to_bt(Quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vec3 to_td(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat to_td(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
          static_cast<float>(q.w())};
}
inline btTransform make_transform(Vec3 p, Quat q) {
  return btTransform(to_bt(q), to_bt(p));
}

}  // namespace td::phys
