#include "haul/render/DrawnBounds.h"

#include <cmath>

#include "haul/core/Engine.h"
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

// Going through the meshes one box at a time gives what going through every corner of every
// mesh in turn gives: a smaller value only replaces a larger one, never an equal one, so
// the first of equal values (0 before -0, say) stays either way.
void DrawnBounds::Add(const DrawnBounds& box) {
  if (box.empty) return;
  min = empty ? box.min : glm::min(min, box.min);
  max = empty ? box.max : glm::max(max, box.max);
  empty = false;
}

DrawnBounds DrawnBounds::OfMesh(const MeshRenderer& renderer, const SceneObject& object) {
  // The renderer's placement relative to the object, built from the local steps between
  // them rather than by undoing the object's own placement, which a zero scale cannot undo.
  Mat4 m(1.0f);
  for (const SceneObject* o = &renderer.object(); o && o != &object; o = o->parent())
    m = o->transform().LocalMatrix() * m;
  return OfPlacedMesh(m, renderer.mesh);
}

DrawnBounds DrawnBounds::OfPlacedMesh(const Mat4& m, PrimitiveShape shape) {
  const Vec3 half = HalfSize(shape);
  DrawnBounds b;
  for (const Vec3& c : Corners(-half, half)) {
    const Vec3 p = Vec3(m * Vec4(c, 1));
    if (!Finite(p)) continue;
    b.min = b.empty ? p : glm::min(b.min, p);
    b.max = b.empty ? p : glm::max(b.max, p);
    b.empty = false;
  }
  return b;
}

DrawnBounds DrawnBounds::Of(const SceneObject& object) {
  DrawnBounds b;
  for (const MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>(false))
    if (r->enabled()) b.Add(OfMesh(*r, object));
  return b;
}

DrawnBounds DrawnBoundsCache::Of(const SceneObject& object) {
  // The meshes that count change only with the scene's make-up (objects and renderers
  // switched, added, destroyed), which the engine counts.
  const Engine* engine = object.engine();
  const std::uint64_t changes = engine ? engine->sceneChanges() : 0;
  if (!listed_ || !engine || object_ != &object || sceneChanges_ != changes) {
    meshes_.clear();
    for (const MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>(false)) {
      if (!r->enabled()) continue;
      Mesh& m = meshes_.emplace_back();
      m.renderer = r;
      for (const SceneObject* o = &r->object(); o && o != &object; o = o->parent())
        m.chain.push_back(&o->transform());
    }
    object_ = &object;
    sceneChanges_ = changes;
    listed_ = true;
  }
  DrawnBounds b;
  for (Mesh& m : meshes_) {
    // Checked in place, each making kept as it is read: asked every frame for dozens of meshes.
    const std::size_t n = m.chain.size();
    std::size_t changed = m.makings.size() == n && m.placements.size() == n ? n : 0;
    m.makings.resize(n);
    m.placements.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t making = m.chain[i]->localMaking();
      if (making != m.makings[i] && i < changed) changed = i;
      m.makings[i] = making;
    }
    const int shape = static_cast<int>(m.renderer->mesh);
    if (changed < n || m.shape != shape) {
      // The placement is made from the mesh upwards, so the steps below the lowest one that
      // moved (a tyre's rubber below the turning tyre) give the same product as before.
      Mat4 placed = changed == 0 ? Mat4(1.0f) : m.placements[changed - 1];
      for (std::size_t i = changed; i < n; ++i) m.placements[i] = placed = m.chain[i]->LocalMatrix() * placed;
      m.box = DrawnBounds::OfPlacedMesh(n == 0 ? Mat4(1.0f) : m.placements.back(), m.renderer->mesh);
      m.shape = shape;
    }
    b.Add(m.box);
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
