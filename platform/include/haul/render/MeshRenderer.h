#pragma once

#include <vector>

#include "haul/core/Behaviour.h"
#include "haul/render/Material.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// The built-in meshes, in object units before the object's scale:
//   box       1 x 1 x 1, centred on the object
//   cylinder  height 2 along y, radius 0.5, centred
//   capsule   height 2 along y (caps included), radius 0.5, centred
//   sphere    diameter 1, centred
//   plane     10 x 10 in x and z, facing +y, centred; texture coordinates 0..1 across it
//   quad      1 x 1 in x and y, facing -z (seen by a camera looking along +z), centred
enum class PrimitiveShape { Box, Cylinder, Capsule, Sphere, Plane, Quad };

// Draws one of the built-in meshes on its object with the object's transform, scale included.
class MeshRenderer : public BehaviourOf<MeshRenderer> {
 public:
  PrimitiveShape mesh = PrimitiveShape::Box;
  std::vector<Material> materials;  // material slots; the built-in meshes use the first
  bool castShadows = true;
  bool receiveShadows = true;

  static void Fields(FieldTable<MeshRenderer>& t);

  // The first slot, made when there is none, so code may set a colour on any renderer.
  Material& material();
  // The first slot, or a plain white material when there is none.
  const Material& material() const;
};

}  // namespace haul
