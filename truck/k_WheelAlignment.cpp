#include "truck/k_WheelAlignment.h"

#include <cmath>
#include <string>

#include <haul/core/Engine.h>
#include <haul/physics/Physics.h>
#include <haul/physics/WheelHit.h>

namespace {

// Revolutions a minute to degrees a second.
constexpr float kRpmToDegreesPerSecond = 6;
// The brake that keeps a parked trailer where it was left.
constexpr float kParkedTrailerBrake = 1000;
// Sideways slip beyond which the tyre leaves a mark.
constexpr float kSkidSlip = 1.5f;

}  // namespace

void k_WheelAlignment::Fields(haul::FieldTable<k_WheelAlignment>& t) {
  t.Field("CorrespondingCollider", &k_WheelAlignment::CorrespondingCollider)
      .Required()
      .Field("CorrespondingColliderRotation", &k_WheelAlignment::CorrespondingColliderRotation)
      .Field("SlipTemplate", &k_WheelAlignment::SlipTemplate)
      .Field("cfgJoint", &k_WheelAlignment::cfgJoint)
      .Field("acoplado", &k_WheelAlignment::acoplado)
      .Field("engancheAcoplado", &k_WheelAlignment::engancheAcoplado)
      .Field("RotationValue", &k_WheelAlignment::RotationValue)
      // Only a trailer wheel with its joint asks the coupling and shows another wheel's spin.
      .Rule("engancheAcoplado",
            [](const k_WheelAlignment& w) -> std::string {
              return w.TowedWheel() && !w.engancheAcoplado ? "a trailer wheel with a joint needs its coupling"
                                                           : "";
            })
      .Rule("CorrespondingColliderRotation", [](const k_WheelAlignment& w) -> std::string {
        return w.TowedWheel() && !w.CorrespondingColliderRotation
                   ? "a trailer wheel with a joint needs the wheel whose spin it shows"
                   : "";
      });
}

void k_WheelAlignment::Start() {
  if (!acoplado) CorrespondingColliderRotation = CorrespondingCollider;
}

void k_WheelAlignment::Update() {
  // A wheel added in code, or whose physics wheel was destroyed, has nothing to follow.
  if (!CorrespondingCollider) return;
  haul::WheelCollider& wheel = *CorrespondingCollider;
  const haul::Transform& frame = wheel.transform();
  const haul::Vec3 centre = frame.TransformPoint(wheel.center);
  const haul::Vec3 up = frame.up();
  const float travel = wheel.suspensionDistance;
  const float radius = wheel.radius;

  // The ground under the wheel: never its own truck or trailer, which the ray starts inside
  // the bounds of (and would test part by part).
  haul::RaycastHit hit;
  if (haul::Physics::RaycastPast(engine(), wheel.attachedRigidbody(), centre, -up, travel + radius, hit))
    transform().SetPosition(hit.point + up * radius);
  else
    transform().SetPosition(centre - up * travel);

  // Spun about the axle first, then steered: the spinning wheel turns with the steering.
  const haul::Quat steer = glm::angleAxis(glm::radians(wheel.steerAngle), haul::Vec3(0, 1, 0));
  const haul::Quat spin = glm::angleAxis(glm::radians(RotationValue), haul::Vec3(1, 0, 0));
  transform().SetRotation(glm::normalize(frame.rotation() * steer * spin));

  const float seconds = engine().time().deltaTime;
  if (!cfgJoint) {
    RotationValue += wheel.rpm() * kRpmToDegreesPerSecond * seconds;
  } else if (acoplado && engancheAcoplado && engancheAcoplado->enganchado) {
    // A hitched trailer wheel is still braked from standing; it shows the towing wheel's spin,
    // or its own once the towing wheel is gone.
    const haul::WheelCollider& shown = CorrespondingColliderRotation ? *CorrespondingColliderRotation : wheel;
    RotationValue += shown.rpm() * kRpmToDegreesPerSecond * seconds;
    cfgJoint->zMotion = haul::JointMotion::Locked;
  } else {
    // Without its coupling a trailer wheel counts as unhitched: parked and braked.
    RotationValue += wheel.rpm() * kRpmToDegreesPerSecond * seconds;
    cfgJoint->zMotion = haul::JointMotion::Free;
    wheel.brakeTorque = kParkedTrailerBrake;
  }

  haul::WheelHit contact;
  wheel.GetGroundHit(contact);  // all zero in the air
  if (std::abs(contact.sidewaysSlip) > kSkidSlip && SlipTemplate) {
    haul::SceneObject* mark = engine().Instantiate(*SlipTemplate, contact.point, haul::Quat(1, 0, 0, 0));
    // The template waits switched off in the scene, so it neither shows nor times out itself.
    mark->SetActive(true);
  }
}

bool k_WheelAlignment::TowedWheel() const {
  return acoplado && cfgJoint;
}
