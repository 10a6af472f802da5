#pragma once

#include "haul/physics/Collider.h"

namespace haul {

class BoxCollider : public PhysicsComponentOf<BoxCollider, Collider> {
 public:
  BoxCollider() : PhysicsComponentOf(Shape::Box) {}
  static void Fields(FieldTable<BoxCollider>& t);

  Vec3 size{1, 1, 1};  // metres, full edge lengths
};

}  // namespace haul
