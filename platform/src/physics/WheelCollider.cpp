/*
 * Lists a wheel's editable fields with their ranges, turns speeds into slip for the tyre model,
 * and hands out the ground contact and pose kept from earlier work.
 */
#include "haul/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace haul {

void WheelCollider::Fields(FieldTable<WheelCollider>& t) {
  namespace bounds = physics_bounds;
  t.Field("center", &WheelCollider::center)
      .Range(-bounds::kLength, bounds::kLength)
      .Field("radius", &WheelCollider::radius)
      .Range(0, bounds::kLength)
      .Field("suspensionDistance", &WheelCollider::suspensionDistance)
      .Range(0, bounds::kLength)
      .Field("suspensionSpring", &WheelCollider::suspensionSpring)
      .Field("mass", &WheelCollider::mass)
      .Range(bounds::kMinMass, bounds::kMaxMass)
      .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
      .Range(0, bounds::kWheelDamping)
      .Field("forwardFriction", &WheelCollider::forwardFriction)
      .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
      .Field("motorTorque", &WheelCollider::motorTorque)
      .Range(-bounds::kTorque, bounds::kTorque)
      .Field("brakeTorque", &WheelCollider::brakeTorque)
      .Range(0, bounds::kTorque)
      .Field("steerAngle", &WheelCollider::steerAngle)
      .Range(-bounds::kAngle, bounds::kAngle);
}

void WheelCollider::Slip(float surfaceSpeed, float forwardSpeed, float sidewaysSpeed, float& forwardSlip,
                         float& sidewaysSlip) {
  // The divisor is at least 1, so a wheel at or near rest gives finite slip. Surface speed 12 over
  // forward speed 10 gives 0.2; surface speed 0.5 at standstill gives 0.5, not infinity.
  const float against = std::max(std::abs(forwardSpeed), 1.0f);
  forwardSlip = (surfaceSpeed - forwardSpeed) / against;
  sidewaysSlip = sidewaysSpeed / against;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  // Off the ground the caller's hit is reset to defaults, so no old contact shows through.
  hit = grounded_ ? hit_ : WheelHit{};
  return grounded_;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  // A stored pose: a new steerAngle does not show until the pose is next refreshed.
  position = posePosition_;
  rotation = poseRotation_;
}

}  // namespace haul
