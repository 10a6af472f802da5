#pragma once

#include "haul/core/Math.h"
#include "haul/physics/PhysicsComponent.h"
#include "haul/physics/WheelFrictionCurve.h"
#include "haul/physics/WheelHit.h"
#include "haul/scene/FieldTable.h"

namespace haul {

class RigidBody;

// A wheel of the body the object belongs to: a ray from `center` down the object's −up finds
// the ground within suspensionDistance + radius; a spring and damper carry the load; the
// wheel spins from motor and brake torque against the tyre's grip, which pushes the body.
// It is no collider: it raises no contact events and other bodies do not hit it.
class WheelCollider : public PhysicsComponentOf<WheelCollider, PhysicsComponent> {
 public:
  WheelCollider() : PhysicsComponentOf(Kind::Wheel) {}
  static void Fields(FieldTable<WheelCollider>& t);

  Vec3 center{0, 0, 0};             // metres, in the object's frame: the top of the suspension
  float radius = 0.5f;              // metres
  float suspensionDistance = 0.3f;  // metres of travel
  JointSpring suspensionSpring;
  float mass = 20;                 // kg, for the wheel's inertia
  float wheelDampingRate = 0.25f;  // N·m·s/rad
  WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  float motorTorque = 0;  // N·m, positive drives forward
  float brakeTorque = 0;  // N·m, never negative
  float steerAngle = 0;   // degrees about the object's up, positive to the right

  float rpm() const { return spin_ * 60.0f / 6.2831853f; }  // signed revolutions a minute
  float spin() const { return spin_; }                      // rad/s, signed
  bool isGrounded() const { return grounded_; }
  // False, with `hit` emptied, while the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Where the wheel is drawn: its centre on the suspension, turned by steering and spin.
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  // The body this wheel carries, as of the last physics step; null until one has seen it.
  RigidBody* attachedRigidbody() const { return attached_; }

  // Slips of a tyre whose surface moves at `surfaceSpeed` (spin × radius, m/s) over ground
  // passing at `forwardSpeed` and `sidewaysSpeed` (m/s, the tyre's velocity over the ground
  // along its forward and right): see WheelHit. Taken against at least 1 m/s, so they stay
  // finite at a standstill.
  static void Slip(float surfaceSpeed, float forwardSpeed, float sidewaysSpeed, float& forwardSlip,
                   float& sidewaysSlip);

 private:
  friend class PhysicsAccess;
  RigidBody* attached_ = nullptr;
  float spin_ = 0;         // rad/s
  float spinAngle_ = 0;    // rad, for drawing
  float compression_ = 0;  // metres
  bool grounded_ = false;
  WheelHit hit_;
  Vec3 posePosition_{0, 0, 0};
  Quat poseRotation_{1, 0, 0, 0};
};

}  // namespace haul
