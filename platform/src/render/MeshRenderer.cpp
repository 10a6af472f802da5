/*
 * Lists the renderer's settings for the field table and hands out the first material of its list.
 */
#include "haul/render/MeshRenderer.h"

namespace haul {

void MeshRenderer::Fields(FieldTable<MeshRenderer>& t) {
  t.Enum("mesh", &MeshRenderer::mesh,
         {{"box", static_cast<int>(PrimitiveShape::Box)},
          {"cylinder", static_cast<int>(PrimitiveShape::Cylinder)},
          {"capsule", static_cast<int>(PrimitiveShape::Capsule)},
          {"sphere", static_cast<int>(PrimitiveShape::Sphere)},
          {"plane", static_cast<int>(PrimitiveShape::Plane)},
          {"quad", static_cast<int>(PrimitiveShape::Quad)}})
      .Field("materials", &MeshRenderer::materials)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

// Puts a default material into an empty list so the caller has one to write to. The reference
// lasts only until `materials` reallocates or is cleared.
Material& MeshRenderer::material() {
  if (materials.empty()) materials.emplace_back();
  return materials.front();
}

// Leaves an empty list alone and returns one shared default instead.
const Material& MeshRenderer::material() const {
  static const Material kPlain;
  return materials.empty() ? kPlain : materials.front();
}

}  // namespace haul
