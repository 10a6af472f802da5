#include "haul/physics/RigidBody.h"

#include "haul/core/SceneObject.h"

namespace haul {

void RigidBody::Fields(FieldTable<RigidBody>& t) {
  t.Field("mass", &RigidBody::mass)
      .Field("velocity", &RigidBody::velocity)
      .Field("angularVelocity", &RigidBody::angularVelocity)
      .Field("centerOfMass", &RigidBody::centerOfMass)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("freezeRotation", &RigidBody::freezeRotation)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Field("useGravity", &RigidBody::useGravity);
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  forces_.push_back({force, Vec3(0), false, mode});
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  forces_.push_back({force, worldPoint, true, mode});
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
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
  return object().transform().position() + object().transform().rotation() * centerOfMass;
}

}  // namespace haul
