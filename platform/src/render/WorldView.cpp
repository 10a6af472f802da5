/*
 * Derives a camera's combined matrix and six bounding planes, which Sees tests spheres against.
 */
#include "WorldView.h"

namespace haul {

WorldView::WorldView(const Mat4& viewMatrix, const Mat4& projectionMatrix, Vec3 eyePosition, Vec3 rightAxis,
                     Vec3 upAxis, Vec3 forwardAxis)
    : view(viewMatrix),
      projection(projectionMatrix),
      viewProj(projectionMatrix * viewMatrix),
      eye(eyePosition),
      forward(forwardAxis),
      right(rightAxis),
      up(upAxis) {
  // The clip planes straight from the combined matrix: row 3 plus or minus rows 0, 1 and 2.
  const auto row = [&](int i) {
    // GLM indexes by column first, so a row takes one component from each column.
    return Vec4(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]);
  };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    const float len = glm::length(Vec3(raw[i]));
    // With a normal of length 1, the plane's value at a point is a distance that Sees can compare
    // with a radius.
    planes[i] = len > 0 ? raw[i] / len : raw[i];
  }
}

bool WorldView::Sees(Vec3 center, float radius) const {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
  // Near a corner, a sphere outside the view may still pass.
  return true;
}

}  // namespace haul
