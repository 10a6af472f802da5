#pragma once

#include "haul/core/Math.h"
#include "haul/physics/PhysicsBounds.h"
#include "haul/physics/PhysicsComponent.h"
#include "haul/scene/FieldTable.h"

namespace haul {

class RigidBody;

// A shape that bodies collide with. On an object with a RigidBody, or below one, it is part
// of that body; elsewhere it is fixed in the world. A trigger collides with nothing and only
// reports what overlaps it. Shape sizes scale with the object's scale; the shape is built
// when the physics world first sees the collider (change it by disabling and enabling).
class Collider : public PhysicsComponent {
 public:
  enum class Shape { Box, Sphere, Capsule, Cylinder };

  Shape shape() const { return shape_; }

  Vec3 center{0, 0, 0};  // metres, in the object's frame
  bool isTrigger = false;
  // Two touching surfaces use the average of their friction and the larger bounciness.
  float friction = 0.6f;
  float bounciness = 0;  // 0 no bounce .. 1 keeps its speed

  // The body this collider is part of, as of the last physics step; null when fixed.
  RigidBody* attachedRigidbody() const { return attached_; }

  template <class T>
  static void BaseFields(FieldTable<T>& t) {
    t.template Field<Vec3>("center", &T::center)
        .Range(-physics_bounds::kLength, physics_bounds::kLength)
        .template Field<bool>("isTrigger", &T::isTrigger)
        .template Field<float>("friction", &T::friction)
        .Range(0, physics_bounds::kGrip)
        .template Field<float>("bounciness", &T::bounciness)
        .Range(0, 1);
  }

 protected:
  explicit Collider(Shape shape) : PhysicsComponent(Kind::Collider), shape_(shape) {}
  Collider(const Collider& other)
      : PhysicsComponent(other),
        center(other.center),
        isTrigger(other.isTrigger),
        friction(other.friction),
        bounciness(other.bounciness),
        shape_(other.shape_) {}

 private:
  friend class PhysicsAccess;
  Shape shape_;
  RigidBody* attached_ = nullptr;
};

// The axis a capsule or cylinder runs along, in the object's frame.
enum class ColliderAxis { X = 0, Y = 1, Z = 2 };

}  // namespace haul
