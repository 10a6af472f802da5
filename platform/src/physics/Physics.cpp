/*
 * Forwards ray casts to the physics world, which it looks up through the engine on each call, and
 * reports no hit when the engine has none.
 */
#include "haul/physics/Physics.h"

#include "haul/physics/PhysicsWorld.h"

namespace haul {

bool Physics::Raycast(const Engine& engine, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      bool includeTriggers, std::uint32_t layerMask) {
  PhysicsWorld* world = PhysicsWorld::Find(engine);
  if (!world) {
    // Cleared so that a hit reused by the caller cannot show an older result.
    hit = RaycastHit{};
    return false;
  }
  return world->Raycast(origin, direction, maxDistance, hit, includeTriggers, layerMask);
}

bool Physics::RaycastPast(const Engine& engine, const RigidBody* ignoring, Vec3 origin, Vec3 direction,
                          float maxDistance, RaycastHit& hit) {
  PhysicsWorld* world = PhysicsWorld::Find(engine);
  if (!world) {
    hit = RaycastHit{};
    return false;
  }
  // Triggers are left out and every layer counts; a null body to ignore skips nothing.
  return world->Raycast(origin, direction, maxDistance, hit, false, PhysicsWorld::kAllLayers, ignoring);
}

}  // namespace haul
