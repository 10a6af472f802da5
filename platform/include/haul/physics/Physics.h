#pragma once

#include <cstdint>

#include "haul/core/Engine.h"
#include "haul/physics/RaycastHit.h"

namespace haul {

// Scene queries for behaviours, through the engine's physics world.
class Physics {
 public:
  // Bit n stands for layer n (SceneObject::layer).
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  // The nearest collider along the ray within maxDistance metres whose object's layer is in
  // `layerMask`; false when none, or when the engine has no physics world.
  static bool Raycast(const Engine& engine, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      bool includeTriggers = false, std::uint32_t layerMask = kAllLayers);
  // The same past the colliders of one body: a body's own parts looking for the ground.
  static bool RaycastPast(const Engine& engine, const RigidBody* ignoring, Vec3 origin, Vec3 direction,
                          float maxDistance, RaycastHit& hit);
};

}  // namespace haul
