/*
 * Gives the simulation direct references to the fields that physics components keep for it, so it
 * reads and writes them in place. Nothing is checked here, so callers keep the fields consistent:
 * the world and record pointers, for one, are set and cleared together.
 */
#pragma once

#include "haul/physics/Collider.h"
#include "haul/physics/PhysicsComponent.h"
#include "haul/physics/RigidBody.h"
#include "haul/physics/WheelCollider.h"

namespace haul {

// The physics world's way into the state the components keep for it.
class PhysicsAccess {
 public:
  static PhysicsWorld*& World(PhysicsComponent& c) { return c.world_; }
  // Untyped, so the caller must cast to the record type of the component's kind: BodyRec for a
  // RigidBody, ColliderRec for a Collider. Null means that no world holds the component.
  static void*& Record(PhysicsComponent& c) { return c.record_; }
  static void* Record(const PhysicsComponent& c) { return c.record_; }
  static RigidBody*& Attached(Collider& c) { return c.attached_; }

  static auto& Forces(RigidBody& b) { return b.forces_; }
  static Vec3& Torque(RigidBody& b) { return b.torque_; }
  static Vec3& TorqueImpulse(RigidBody& b) { return b.torqueImpulse_; }
  static bool& WakeRequested(RigidBody& b) { return b.wakeRequested_; }
  static bool& Sleeping(RigidBody& b) { return b.sleeping_; }

  static RigidBody*& Attached(WheelCollider& w) { return w.attached_; }
  static float& Spin(WheelCollider& w) { return w.spin_; }
  static float& SpinAngle(WheelCollider& w) { return w.spinAngle_; }
  static float& Compression(WheelCollider& w) { return w.compression_; }
  static bool& Grounded(WheelCollider& w) { return w.grounded_; }
  static WheelHit& Hit(WheelCollider& w) { return w.hit_; }
  static Vec3& PosePosition(WheelCollider& w) { return w.posePosition_; }
  static Quat& PoseRotation(WheelCollider& w) { return w.poseRotation_; }
};

}  // namespace haul
