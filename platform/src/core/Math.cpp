#include "haul/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace haul {

Quat EulerDegrees(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 ToEulerDegrees(Quat q) {
  // Inverse of EulerDegrees (y * x * z): pitch from the rotated forward axis, yaw likewise,
  // roll from the rotated right axis once yaw and pitch are taken out.
  const Vec3 fwd = q * Vec3(0, 0, 1);
  const float pitch = std::asin(glm::clamp(-fwd.y, -1.0f, 1.0f));
  const float yaw = std::atan2(fwd.x, fwd.z);
  const Quat yawPitch = glm::angleAxis(yaw, Vec3(0, 1, 0)) * glm::angleAxis(pitch, Vec3(1, 0, 0));
  const Vec3 right = glm::inverse(yawPitch) * (q * Vec3(1, 0, 0));
  const float roll = std::atan2(right.y, right.x);
  return glm::degrees(Vec3(pitch, yaw, roll));
}

}  // namespace haul
