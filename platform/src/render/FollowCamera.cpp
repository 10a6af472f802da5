#include "haul/render/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "haul/core/Engine.h"

namespace haul {

namespace {

// Heading about the vertical in degrees: 0 facing +z, 90 facing +x.
float Heading(const Quat& rotation) {
  const Vec3 f = rotation * Vec3(0, 0, 1);
  if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0;
  return glm::degrees(std::atan2(f.x, f.z));
}

// Towards `to` by the share `t` the short way round.
float LerpDegrees(float from, float to, float t) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d * std::clamp(t, 0.0f, 1.0f);
}

void Place(Transform& self, const Transform& target, float heading, float y, float distance) {
  const float h = glm::radians(heading);
  Vec3 p = target.position() - Vec3(std::sin(h), 0, std::cos(h)) * distance;
  p.y = y;
  self.SetPosition(p);
  const Vec3 look = target.position() - p;
  if (glm::length(look) > 1e-5f) self.SetRotation(glm::quatLookAtLH(glm::normalize(look), Vec3(0, 1, 0)));
}

}  // namespace

void FollowCamera::Fields(FieldTable<FollowCamera>& t) {
  t.Field("target", &FollowCamera::target)
      .Field("distance", &FollowCamera::distance)
      .Field("height", &FollowCamera::height)
      .Field("heightDamping", &FollowCamera::heightDamping)
      .Field("rotationDamping", &FollowCamera::rotationDamping);
}

void FollowCamera::LateUpdate() {
  if (!target) return;
  Transform& self = transform();
  const float dt = engine().time().deltaTime;
  const float heading =
      LerpDegrees(Heading(self.rotation()), Heading(target->rotation()), rotationDamping * dt);
  const float wantedY = target->position().y + height;
  const float y =
      self.position().y + (wantedY - self.position().y) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
  Place(self, *target, heading, y, distance);
}

void FollowCamera::Snap() {
  if (!target) return;
  Place(transform(), *target, Heading(target->rotation()), target->position().y + height, distance);
}

}  // namespace haul
