#include "haul/render/DrawnBounds.h"

#include <cmath>

#include "haul/core/SceneObject.h"
#include "haul/render/MeshRenderer.h"

namespace haul {

namespace {

// Half the size of each built-in mesh in its object's units (see PrimitiveShape).
Vec3 HalfSize(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Cylinder:
    case PrimitiveShape::Capsule:
      return Vec3(0.5f, 1, 0.5f);
    case PrimitiveShape::Plane:
      return Vec3(5, 0, 5);
    case PrimitiveShape::Quad:
      return Vec3(0.5f, 0.5f, 0);
    case PrimitiveShape::Box:
    case PrimitiveShape::Sphere:
      break;
  }
  return Vec3(0.5f);
}

std::array<Vec3, 8> Corners(Vec3 lo, Vec3 hi) {
  std::array<Vec3, 8> c;
  for (int i = 0; i < 8; ++i) c[i] = Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
  return c;
}

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

DrawnBounds DrawnBounds::Of(const SceneObject& object) {
  DrawnBounds b;
  for (const MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>(false)) {
    if (!r->enabled()) continue;
    // The renderer's placement relative to the object, built from the local steps between
    // them rather than by undoing the object's own placement, which a zero scale cannot undo.
    Mat4 m(1.0f);
    for (const SceneObject* o = &r->object(); o && o != &object; o = o->parent())
      m = o->transform().LocalMatrix() * m;
    const Vec3 half = HalfSize(r->mesh);
    for (const Vec3& c : Corners(-half, half)) {
      const Vec3 p = Vec3(m * Vec4(c, 1));
      if (!Finite(p)) continue;
      b.min = b.empty ? p : glm::min(b.min, p);
      b.max = b.empty ? p : glm::max(b.max, p);
      b.empty = false;
    }
  }
  return b;
}

std::array<Vec3, 8> DrawnBounds::WorldCorners(const Transform& placed) const {
  const Mat4 m = placed.LocalToWorld();
  std::array<Vec3, 8> c = Corners(min, max);
  for (Vec3& p : c) p = Vec3(m * Vec4(p, 1));
  return c;
}

}  // namespace haul
