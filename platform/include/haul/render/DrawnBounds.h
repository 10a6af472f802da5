#pragma once

#include <array>

#include "haul/core/Math.h"

namespace haul {

class SceneObject;
class Transform;

// The box, in an object's own axes, around the built-in meshes that the object and its active
// children draw with enabled renderers. Each mesh counts with its whole box, so a mesh turned
// on a child makes the box a little larger than the mesh itself, never smaller.
struct DrawnBounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  bool empty = true;  // nothing drawn: the box is the object's origin

  static DrawnBounds Of(const SceneObject& object);
  // The box's corners where `placed` puts them in the world.
  std::array<Vec3, 8> WorldCorners(const Transform& placed) const;
};

}  // namespace haul
