#pragma once

#include "haul/render/MeshRenderer.h"
#include "MeshData.h"

namespace haul {

// Builds the built-in meshes at the sizes MeshRenderer documents.
class PrimitiveMeshBuilder {
 public:
  static MeshData Build(PrimitiveShape shape);

 private:
  static void AddFace(MeshData& m, Vec3 normal, Vec3 up, Vec3 center, Vec2 halfSize);
  static void AddRoundBody(MeshData& m, float radius, float halfHeight, bool caps);
  static void AddSphere(MeshData& m, float radius, float halfStretch);
  static void OrientOutward(MeshData& m, std::size_t firstIndex);
  static void UpdateRadius(MeshData& m);
};

}  // namespace haul
