#include "haul/physics/ConfigurableJoint.h"

#include "haul/physics/RigidBody.h"

namespace haul {

void ConfigurableJoint::Fields(FieldTable<ConfigurableJoint>& t) {
  const std::vector<std::pair<std::string, int>> motions = {{"locked", 0}, {"limited", 1}, {"free", 2}};
  t.Field("connectedBody", &ConfigurableJoint::connectedBody).Field("anchor", &ConfigurableJoint::anchor);
  t.Enum("xMotion", &ConfigurableJoint::xMotion, motions)
      .Enum("yMotion", &ConfigurableJoint::yMotion, motions)
      .Enum("zMotion", &ConfigurableJoint::zMotion, motions)
      .Enum("angularXMotion", &ConfigurableJoint::angularXMotion, motions)
      .Enum("angularYMotion", &ConfigurableJoint::angularYMotion, motions)
      .Enum("angularZMotion", &ConfigurableJoint::angularZMotion, motions);
  t.Field("linearLimit", &ConfigurableJoint::linearLimit)
      .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
      .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
      .Field("angularYLimit", &ConfigurableJoint::angularYLimit)
      .Field("angularZLimit", &ConfigurableJoint::angularZLimit);
}

}  // namespace haul
