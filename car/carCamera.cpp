/*
 * Update smooths the car's level velocity and keeps it in prevVelocity; LateUpdate then cuts
 * currentVelocity to a direction and backs the camera off along it from the look point, as far as
 * a ray gets. The direction comes from the smoothed velocity, while field of view and distance
 * follow the unsmoothed speed.
 */
#include "car/carCamera.h"

#include <algorithm>

#include <haul/core/Engine.h>
#include <haul/physics/Physics.h>
#include <haul/physics/RigidBody.h>
#include <haul/render/Camera.h>

namespace {

constexpr float kTopSpeed = 60;  // m/s at which the view is widest and nearest
constexpr float kLeastShare = 0.05f;
constexpr float kNarrowView = 40, kWideView = 75;  // degrees
constexpr float kFar = 7.5f, kNear = 6.5f;         // metres

// At least 0.05, so a standing car gives 40 + 35 x 0.05 = 41.75 degrees and 7.45 m; 30 m/s gives
// 57.5 degrees and 7 m.
float SpeedShare(float metresPerSecond) {
  return std::max(std::clamp(metresPerSecond / kTopSpeed, 0.0f, 1.0f), kLeastShare);
}

}  // namespace

void carCamera::Fields(haul::FieldTable<carCamera>& t) {
  t.Field("target", &carCamera::target)
      .Required()
      .Field("height", &carCamera::height)
      .Range(-1000, 1000)
      .Field("positionDamping", &carCamera::positionDamping)
      .Field("velocityDamping", &carCamera::velocityDamping)
      .Field("distance", &carCamera::distance)
      .Field("ignoreLayers", &carCamera::ignoreLayers)
      .Field("prevVelocity", &carCamera::prevVelocity)
      .Field("currentVelocity", &carCamera::currentVelocity)
      .Field("raycastLayers", &carCamera::raycastLayers);
}

float carCamera::FieldOfViewAt(float metresPerSecond) {
  return kNarrowView + (kWideView - kNarrowView) * SpeedShare(metresPerSecond);
}

float carCamera::DistanceAt(float metresPerSecond) {
  return kFar + (kNear - kFar) * SpeedShare(metresPerSecond);
}

void carCamera::Start() {
  // Replaces whatever the field table loaded; with ignoreLayers at -1 the mask is 0.
  raycastLayers = ~ignoreLayers;
}

haul::Vec3 carCamera::TargetVelocity() const {
  if (!target) return haul::Vec3(0);
  const haul::SceneObject* root = &target->object();
  while (root->parent()) root = root->parent();
  const auto* body = root->GetComponent<haul::RigidBody>();
  return body ? body->velocity : haul::Vec3(0);
}

void carCamera::Update() {
  const haul::Vec3 v = TargetVelocity();
  // Zero damping makes t 0 below, which holds the old velocity instead of fading it to nothing.
  velocityDamping = glm::length(v) < 0.01f ? 0.0f : 3.0f;
  // The cap keeps a long frame from overshooting v.
  const float t = std::min(velocityDamping * engine().time().deltaTime, 1.0f);
  currentVelocity = prevVelocity + (v - prevVelocity) * t;
  currentVelocity.y = 0;
  // Saved before LateUpdate cuts currentVelocity to unit length, so the next blend starts from
  // metres per second.
  prevVelocity = currentVelocity;
}

void carCamera::LateUpdate() {
  if (!target) return;
  const float speed = glm::length(TargetVelocity());
  if (auto* camera = object().GetComponent<haul::Camera>()) camera->fieldOfView = FieldOfViewAt(speed);
  const float d = DistanceAt(speed);
  const float length = glm::length(currentVelocity);
  currentVelocity = length > 1e-6f ? currentVelocity / length : haul::Vec3(0);
  const haul::Vec3 look = target->position() + haul::Vec3(0, height, 0);
  haul::Vec3 wanted = look - currentVelocity * d;
  wanted.y = look.y;
  haul::Vec3 placed = wanted;
  const haul::Vec3 toWanted = wanted - look;
  // Without a direction, wanted equals look: no ray is cast and the camera sits on the look point,
  // its rotation unchanged.
  if (glm::length(toWanted) > 1e-6f && haul::Physics::Raycast(engine(), look, toWanted, d, hit, false,
                                                              static_cast<std::uint32_t>(raycastLayers)))
    placed = hit.point;
  transform().SetPosition(placed);
  const haul::Vec3 forward = look - placed;
  if (glm::length(forward) > 1e-6f)
    transform().SetRotation(glm::quatLookAtLH(glm::normalize(forward), haul::Vec3(0, 1, 0)));
}
