#pragma once

#include <cstdint>
#include <vector>

#include "haul/render/Camera.h"
#include "haul/render/Environment.h"
#include "haul/render/Light.h"
#include "haul/render/MeshRenderer.h"
#include "haul/render/ParticleEmitter.h"
#include "haul/render/RuntimeMesh.h"
#include "haul/render/WorldText.h"

namespace haul {

// A hash of everything the world's part of a frame is drawn from: the cameras, every mesh,
// run-time mesh, world text and particle with its place and looks, the sun and the air. Two
// frames with the same signature draw the same world picture, so a 3D menu that holds still
// (the slogan editor's truck) need not be drawn again. Some 64-bit words per drawn thing:
// a level's thousands cost a few microseconds.
class WorldSignature {
 public:
  struct Scene {
    const std::vector<const Camera*>& cameras;
    const std::vector<const MeshRenderer*>& meshes;
    const std::vector<const RuntimeMesh*>& runtimeMeshes;
    const std::vector<const WorldText*>& worldTexts;
    const std::vector<const ParticleEmitter*>& emitters;
    const Light* sun;
    const Environment* environment;
  };

  // `make`: a number that changes with the scene's make-up; `width`, `height`: the drawable.
  static std::uint64_t Of(const Scene& scene, std::uint64_t make, int width, int height);
};

}  // namespace haul
