/*
 * Describes the joint's connected body, anchor, six axis motions and their limits to a field
 * table, with a range for each number.
 */
#include "haul/physics/ConfigurableJoint.h"

#include "haul/physics/RigidBody.h"

namespace haul {

void ConfigurableJoint::Fields(FieldTable<ConfigurableJoint>& t) {
  // These numbers become the axes' JointMotion values, so they must agree with that enum.
  const std::vector<std::pair<std::string, int>> motions = {{"locked", 0}, {"limited", 1}, {"free", 2}};
  namespace bounds = physics_bounds;
  t.Field("connectedBody", &ConfigurableJoint::connectedBody)
      .Field("anchor", &ConfigurableJoint::anchor)
      .Range(-bounds::kLength, bounds::kLength);
  t.Enum("xMotion", &ConfigurableJoint::xMotion, motions)
      .Enum("yMotion", &ConfigurableJoint::yMotion, motions)
      .Enum("zMotion", &ConfigurableJoint::zMotion, motions)
      .Enum("angularXMotion", &ConfigurableJoint::angularXMotion, motions)
      .Enum("angularYMotion", &ConfigurableJoint::angularYMotion, motions)
      .Enum("angularZMotion", &ConfigurableJoint::angularZMotion, motions);
  // Angles may have either sign. When the limits are applied, Y and Z use the absolute value and
  // the two X limits are put in order, so low 30 with high -10 spans -10 to 30.
  t.Field("linearLimit", &ConfigurableJoint::linearLimit)
      .Range(0, bounds::kLength)
      .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
      .Range(-bounds::kAngle, bounds::kAngle)
      .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
      .Range(-bounds::kAngle, bounds::kAngle)
      .Field("angularYLimit", &ConfigurableJoint::angularYLimit)
      .Range(-bounds::kAngle, bounds::kAngle)
      .Field("angularZLimit", &ConfigurableJoint::angularZLimit)
      .Range(-bounds::kAngle, bounds::kAngle);
}

}  // namespace haul
