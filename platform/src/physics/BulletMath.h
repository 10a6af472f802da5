/*
 * Converts vectors, quaternions and poses between the engine's types and Bullet's, casting to
 * float on the way back.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include "haul/core/Math.h"

namespace haul {

inline btVector3 ToBt(Vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(Quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vec3 FromBt(const btVector3& v) {
  return Vec3(float(v.x()), float(v.y()), float(v.z()));
}
// Quat takes w first, whereas btQuaternion takes it last.
inline Quat FromBt(const btQuaternion& q) {
  return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
inline btTransform ToBt(Vec3 position, Quat rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace haul
