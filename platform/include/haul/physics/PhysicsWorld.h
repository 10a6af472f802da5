#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "haul/core/Engine.h"
#include "haul/core/Math.h"
#include "haul/physics/RaycastHit.h"

namespace haul {

// The simulation of the running scene, an engine system the app creates beside the engine
// and adds to it. Every fixed step (the engine's accumulator on scaled time) it:
//  1. walks the scene for physics components: new ones join, ones gone, disabled or inactive
//     leave (their contacts end with exit events);
//  2. takes what the game changed: moved transforms, body fields, joint settings, and the
//     forces gathered since the last step, with the wheels' suspension and tyre forces;
//  3. runs exactly one simulation step of that length;
//  4. writes bodies back to their transforms and fields;
//  5. compares the touching pairs with the step before and calls the behaviours on both
//     sides: on the collider's object and on its body's object.
// Nothing is created or destroyed inside the simulation's own callbacks.
class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld() override;  // leaves the engine's systems

  // The world simulating the engine's scene (the engine's physics system); null when the
  // engine has none.
  static PhysicsWorld* Find(const Engine& engine);

  Vec3 gravity() const;
  void SetGravity(Vec3 metresPerSecondSquared);

  // The nearest collider along the ray, triggers only when asked, only colliders on the
  // layers of `layerMask` (bit n for layer n), none of `ignoring`'s colliders; the world as of
  // the last step.
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool includeTriggers = false,
               std::uint32_t layerMask = kAllLayers, const RigidBody* ignoring = nullptr);

  // A fingerprint of every body's pose and velocities, for determinism checks.
  std::uint64_t StateHash() const;
  std::int64_t stepCount() const;

  // Line segments of the colliders, wheel rays and joints, world space, for a wireframe view.
  struct DebugLine {
    Vec3 from;
    Vec3 to;
    Color color;
  };
  std::vector<DebugLine> DebugLines() const;

  // Brings the simulation up to date with the scene without stepping: a ray cast sees the
  // world as of the last step or Sync.
  void Sync();

  void PhysicsStep(float seconds) override;
  void ObjectRemoved(SceneObject& object) override;
  void SceneChanged() override;
  void SceneUnloaded() override;

  struct Impl;

 private:
  // Raycast without the answers kept from before.
  bool CastFresh(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool includeTriggers,
                 std::uint32_t layerMask, const RigidBody* ignoring);

  std::unique_ptr<Impl> impl_;
};

}  // namespace haul
