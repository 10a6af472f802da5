/*
 * A ball-shaped collider that passes Shape::Sphere to its base and adds a radius.
 */
#pragma once

#include "haul/physics/Collider.h"

namespace haul {

class SphereCollider : public PhysicsComponentOf<SphereCollider, Collider> {
 public:
  SphereCollider() : PhysicsComponentOf(Shape::Sphere) {}
  static void Fields(FieldTable<SphereCollider>& t);

  // The default matches the built-in sphere mesh, whose diameter is 1 before scaling.
  float radius = 0.5f;  // metres
};

}  // namespace haul
