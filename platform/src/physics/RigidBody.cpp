/*
 * Lists a body's editable fields with the ranges they must keep to, and gathers the pushes the
 * game asks for. Forces queue up one by one with their mode, while torques are summed at once into
 * a lasting total or an impulse total. Nothing here moves the body or empties what was gathered.
 */
#include "haul/physics/RigidBody.h"

#include "haul/core/SceneObject.h"
#include "haul/physics/PhysicsBounds.h"

namespace haul {

void RigidBody::Fields(FieldTable<RigidBody>& t) {
  namespace bounds = physics_bounds;
  t.Field("mass", &RigidBody::mass)
      .Range(bounds::kMinMass, bounds::kMaxMass)
      .Field("velocity", &RigidBody::velocity)
      .Range(-bounds::kSpeed, bounds::kSpeed)
      .Field("angularVelocity", &RigidBody::angularVelocity)
      .Range(-bounds::kSpeed, bounds::kSpeed)
      .Field("centerOfMass", &RigidBody::centerOfMass)
      .Range(-bounds::kLength, bounds::kLength)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("freezeRotation", &RigidBody::freezeRotation)
      .Field("drag", &RigidBody::drag)
      .Range(0, bounds::kDrag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Range(0, bounds::kDrag)
      .Field("useGravity", &RigidBody::useGravity);
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  // The zero point is filler: the false beside it marks a force given without a point.
  forces_.push_back({force, Vec3(0), false, mode});
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  forces_.push_back({force, worldPoint, true, mode});
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  // A mass of zero or less counts as 1, so mass-scaled torques do not vanish or flip.
  const float mass1 = mass > 0 ? mass : 1;
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Acceleration:
      // Without the inertia at hand, an acceleration is taken per unit of mass.
      torque_ += torque * mass1;
      break;
    case ForceMode::Impulse:
      torqueImpulse_ += torque;
      break;
    case ForceMode::VelocityChange:
      torqueImpulse_ += torque * mass1;
      break;
  }
}

Vec3 RigidBody::worldCenterOfMass() const {
  // The offset is turned with the object but not scaled by it.
  return object().transform().position() + object().transform().rotation() * centerOfMass;
}

}  // namespace haul
