/*
 * Turns a camera's settings and transform into view and projection matrices, and uses both to map
 * world points to pixels. The lens fields are clamped where they are used and keep their stored
 * values. Matrices are rebuilt on each call, so nothing here needs refreshing after a change.
 */
#include "haul/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "haul/core/Transform.h"

namespace haul {

void Camera::Fields(FieldTable<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("clearColor", &Camera::clearColor)
      .Enum("clearFlags", &Camera::clearFlags,
            {{"sky", static_cast<int>(CameraClear::Sky)},
             {"color", static_cast<int>(CameraClear::Color)},
             {"depth", static_cast<int>(CameraClear::Depth)}})
      .Field("depth", &Camera::depth)
      .Field("viewport", &Camera::viewport)
      .Field("framesPerSecond", &Camera::framesPerSecond);
}

Mat4 Camera::ViewFromBasis(Vec3 position, Vec3 right, Vec3 up, Vec3 forward) {
  // Rows right, up, -forward: the scene's axes put +x on the right of a viewer looking along
  // +z, which is a mirror image of GL's eye space, so front faces wind clockwise on screen.
  Mat4 v(1.0f);
  v[0][0] = right.x, v[1][0] = right.y, v[2][0] = right.z;
  v[0][1] = up.x, v[1][1] = up.y, v[2][1] = up.z;
  v[0][2] = -forward.x, v[1][2] = -forward.y, v[2][2] = -forward.z;
  // Moves the camera's position to the origin. At (0, 0, -10) looking along +z the last term is
  // -10, so the world origin lands ten units ahead.
  v[3][0] = -glm::dot(right, position);
  v[3][1] = -glm::dot(up, position);
  v[3][2] = glm::dot(forward, position);
  return v;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  const Quat r = t.rotation();
  return ViewFromBasis(t.position(), r * Vec3(1, 0, 0), r * Vec3(0, 1, 0), r * Vec3(0, 0, 1));
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  const float nearZ = nearClip > 1e-4f ? nearClip : 1e-4f;
  // Equal planes would make the projection divide by zero; near 0.3 with far 0.1 gives far 0.3003.
  const float farZ = farClip > nearZ * 1.001f ? farClip : nearZ * 1.001f;
  const float fov = fieldOfView > 1.0f ? (fieldOfView < 179.0f ? fieldOfView : 179.0f) : 1.0f;
  return glm::perspective(glm::radians(fov), aspect > 1e-4f ? aspect : 1e-4f, nearZ, farZ);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const {
  const float w = static_cast<float>(screenWidth) * viewport.width;
  const float h = static_cast<float>(screenHeight) * viewport.height;
  const Vec4 eye = ViewMatrix() * Vec4(world, 1);
  const Vec4 clip = ProjectionMatrix(h > 0 ? w / h : 1) * eye;
  const float depthAhead = -eye.z;
  // Here w equals depthAhead. Behind the camera it is negative and x and y come out mirrored, so
  // callers must check the sign of z.
  if (clip.w == 0) return Vec3(0, 0, depthAhead);
  const Vec2 ndc = Vec2(clip.x, clip.y) / clip.w;
  // On a screen 800 wide, a viewport with x 0.5 and width 0.5 has its centre at 400 + 200 = 600.
  return Vec3(static_cast<float>(screenWidth) * viewport.x + (ndc.x * 0.5f + 0.5f) * w,
              static_cast<float>(screenHeight) * viewport.y + (ndc.y * 0.5f + 0.5f) * h, depthAhead);
}

}  // namespace haul
