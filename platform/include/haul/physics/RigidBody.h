#pragma once

#include "haul/core/Math.h"
#include "haul/physics/PhysicsComponent.h"
#include "haul/scene/FieldTable.h"

namespace haul {

enum class ForceMode {
  Force,           // newtons, over the step
  Acceleration,    // m/s², over the step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

// A simulated body: the object it sits on moves with it, and the colliders on that object
// and on its children (down to the next body) make its shape. The fields are read back from
// the simulation after every physics step; a field the game changes is taken at the next.
class RigidBody : public PhysicsComponentOf<RigidBody, PhysicsComponent> {
 public:
  RigidBody() : PhysicsComponentOf(Kind::Body) {}
  static void Fields(FieldTable<RigidBody>& t);

  float mass = 1;                 // kg
  Vec3 velocity{0, 0, 0};         // m/s, world
  Vec3 angularVelocity{0, 0, 0};  // rad/s, world
  Vec3 centerOfMass{0, 0, 0};     // metres, in the object's own frame
  bool isKinematic = false;       // moved by its transform, pushes others, feels nothing
  bool freezeRotation = false;    // never turns under forces
  float drag = 0;                 // 1/s: linear velocity lost per second, as a rate
  float angularDrag = 0.05f;      // 1/s, the same for spin
  bool useGravity = true;

  // Forces are gathered and applied inside the next physics step (world frame).
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void WakeUp() { wakeRequested_ = true; }
  bool Sleeping() const { return sleeping_; }
  // The centre of mass in world space, as of the last step.
  Vec3 worldCenterOfMass() const;

 private:
  friend class PhysicsAccess;
  struct PendingForce {
    Vec3 force;
    Vec3 point;
    bool atPoint;
    ForceMode mode;
  };
  std::vector<PendingForce> forces_;
  Vec3 torque_{0, 0, 0};         // N·m gathered for the next step
  Vec3 torqueImpulse_{0, 0, 0};  // N·m·s gathered for the next step
  bool wakeRequested_ = false;
  bool sleeping_ = false;
};

}  // namespace haul
