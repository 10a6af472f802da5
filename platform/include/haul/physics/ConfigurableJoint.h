#pragma once

#include "haul/core/Math.h"
#include "haul/physics/PhysicsComponent.h"
#include "haul/physics/WheelFrictionCurve.h"
#include "haul/scene/FieldTable.h"

namespace haul {

class RigidBody;

enum class JointMotion {
  Locked,   // held where the axis stands when it becomes locked
  Limited,  // free within ± the limit of where the joint was made
  Free,
};

// Holds the body on its object to the connected body, or to the world where it stands when
// there is none. Axes are the object's own x, y, z at `anchor`. Everything may change every
// frame; connecting at run time keeps the current relative pose (a hitch). Joined bodies do
// not collide with each other.
class ConfigurableJoint : public PhysicsComponentOf<ConfigurableJoint, PhysicsComponent> {
 public:
  ConfigurableJoint() : PhysicsComponentOf(Kind::Joint) {}
  static void Fields(FieldTable<ConfigurableJoint>& t);

  RigidBody* connectedBody = nullptr;
  Vec3 anchor{0, 0, 0};  // metres, in the object's frame
  JointMotion xMotion = JointMotion::Locked;
  JointMotion yMotion = JointMotion::Locked;
  JointMotion zMotion = JointMotion::Locked;
  SoftJointLimit linearLimit;  // metres
  JointMotion angularXMotion = JointMotion::Free;
  JointMotion angularYMotion = JointMotion::Free;
  JointMotion angularZMotion = JointMotion::Free;
  SoftJointLimit lowAngularXLimit{-45};  // degrees
  SoftJointLimit highAngularXLimit{45};  // degrees
  SoftJointLimit angularYLimit{45};      // degrees, symmetric, at most 85
  SoftJointLimit angularZLimit{45};      // degrees, symmetric

 private:
  friend class PhysicsAccess;
};

}  // namespace haul
