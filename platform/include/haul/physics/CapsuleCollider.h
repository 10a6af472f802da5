#pragma once

#include "haul/physics/Collider.h"

namespace haul {

class CapsuleCollider : public PhysicsComponentOf<CapsuleCollider, Collider> {
 public:
  CapsuleCollider() : PhysicsComponentOf(Shape::Capsule) {}
  static void Fields(FieldTable<CapsuleCollider>& t);

  float radius = 0.5f;  // metres
  float height = 2;     // metres, end to end, caps included
  ColliderAxis direction = ColliderAxis::Y;
};

}  // namespace haul
