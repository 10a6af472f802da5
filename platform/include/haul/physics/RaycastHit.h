#pragma once

#include "haul/core/Math.h"

namespace haul {

class Collider;
class RigidBody;

struct RaycastHit {
  Vec3 point{0, 0, 0};   // metres, world
  Vec3 normal{0, 1, 0};  // world
  float distance = 0;    // metres from the ray's origin
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // null for fixed colliders
};

}  // namespace haul
