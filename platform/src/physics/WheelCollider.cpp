#include "haul/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace haul {

void WheelCollider::Fields(FieldTable<WheelCollider>& t) {
  t.Field("center", &WheelCollider::center)
      .Field("radius", &WheelCollider::radius)
      .Field("suspensionDistance", &WheelCollider::suspensionDistance)
      .Field("suspensionSpring", &WheelCollider::suspensionSpring)
      .Field("mass", &WheelCollider::mass)
      .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
      .Field("forwardFriction", &WheelCollider::forwardFriction)
      .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
      .Field("motorTorque", &WheelCollider::motorTorque)
      .Field("brakeTorque", &WheelCollider::brakeTorque)
      .Field("steerAngle", &WheelCollider::steerAngle);
}

void WheelCollider::Slip(float surfaceSpeed, float forwardSpeed, float sidewaysSpeed, float& forwardSlip,
                         float& sidewaysSlip) {
  const float against = std::max(std::abs(forwardSpeed), 1.0f);
  forwardSlip = (surfaceSpeed - forwardSpeed) / against;
  sidewaysSlip = sidewaysSpeed / against;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  hit = grounded_ ? hit_ : WheelHit{};
  return grounded_;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  position = posePosition_;
  rotation = poseRotation_;
}

}  // namespace haul
