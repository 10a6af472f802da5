#pragma once

#include "MeshData.h"
#include "haul/render/MeshRenderer.h"

namespace haul {

// Builds the built-in meshes at the sizes MeshRenderer documents. Round shapes come in two
// levels of detail: the fine one for things seen large, the coarse one for the distance and
// the shadow map.
class PrimitiveMeshBuilder {
 public:
  enum class Detail { Fine, Coarse };
  static MeshData Build(PrimitiveShape shape, Detail detail = Detail::Fine);
  static bool HasCoarseForm(PrimitiveShape shape) {
    return shape == PrimitiveShape::Cylinder || shape == PrimitiveShape::Capsule ||
           shape == PrimitiveShape::Sphere;
  }

 private:
  explicit PrimitiveMeshBuilder(Detail detail)
      : segments_(detail == Detail::Fine ? 20 : 10), rings_(detail == Detail::Fine ? 12 : 6) {}
  void AddFace(MeshData& m, Vec3 normal, Vec3 up, Vec3 center, Vec2 halfSize) const;
  void AddRoundBody(MeshData& m, float radius, float halfHeight, bool caps) const;
  void AddSphere(MeshData& m, float radius, float halfStretch) const;
  static void OrientOutward(MeshData& m, std::size_t firstIndex);
  static void UpdateRadius(MeshData& m);

  int segments_;  // around round shapes
  int rings_;     // from pole to pole of a sphere; even
};

}  // namespace haul
