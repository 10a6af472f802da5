#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "haul/core/Math.h"

namespace haul {

class MeshRenderer;
enum class PrimitiveShape;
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

 private:
  friend class DrawnBoundsCache;
  // Takes one mesh's box in, the boxes in the order Of goes through the meshes.
  void Add(const DrawnBounds& box);
  static DrawnBounds OfMesh(const MeshRenderer& renderer, const SceneObject& object);
  // The box of a mesh of that shape placed by `m` in the object's axes.
  static DrawnBounds OfPlacedMesh(const Mat4& m, PrimitiveShape shape);
};

// The box of one object asked for over and over (every frame, by a camera): only what
// changed is worked out again, the list of meshes after the scene's make-up changed, a mesh's
// own box after a transform between it and the object moved. The same as DrawnBounds::Of,
// to the bit.
class DrawnBoundsCache {
 public:
  DrawnBounds Of(const SceneObject& object);

 private:
  struct Mesh {
    const MeshRenderer* renderer = nullptr;
    int shape = -1;
    std::vector<const Transform*> chain;  // from the mesh's object up to below the object
    std::vector<std::uint64_t> makings;   // their local values' makings the box was made from
    std::vector<Mat4> placements;         // the product of the chain's steps up to each
    DrawnBounds box;
  };
  const SceneObject* object_ = nullptr;
  std::uint64_t sceneChanges_ = 0;
  bool listed_ = false;
  std::vector<Mesh> meshes_;
};

}  // namespace haul
