/*
 * Gives a collider a cylinder's measurements, copied along whenever it is cloned.
 */
#pragma once

#include "haul/physics/Collider.h"

namespace haul {

class CylinderCollider : public PhysicsComponentOf<CylinderCollider, Collider> {
 public:
  CylinderCollider() : PhysicsComponentOf(Shape::Cylinder) {}
  static void Fields(FieldTable<CylinderCollider>& t);

  // The defaults make it 1 m across, before scaling.
  float radius = 0.5f;  // metres
  float height = 2;     // metres
  ColliderAxis direction = ColliderAxis::Y;
};

}  // namespace haul
