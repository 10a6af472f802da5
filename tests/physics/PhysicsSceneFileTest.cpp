#include <gtest/gtest.h>

#include "haul/physics/ConfigurableJoint.h"
#include "haul/physics/WheelCollider.h"
#include "physics/PhysicsScene.h"

namespace haul::testing {
namespace {

TEST(PhysicsSceneFileTest, ReadsWheelsAndJointsWithTheirNestedFields) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(R"({"objects": [
    {"name": "Truck", "components": [{"type": "RigidBody", "mass": 3000, "centerOfMass": [0, -0.2, 0.1]}],
     "children": [{"name": "Wheel", "components": [{"type": "WheelCollider", "radius": 0.55,
       "suspensionSpring": {"spring": 60000, "damper": 6000},
       "forwardFriction": {"extremumSlip": 0.3, "stiffness": 1.5}}]}]},
    {"name": "Trailer", "components": [{"type": "RigidBody", "mass": 6000},
      {"type": "ConfigurableJoint", "connectedBody": "Truck", "anchor": [0, 0, 5], "yMotion": "free",
       "angularXMotion": "limited", "lowAngularXLimit": {"limit": -10}, "highAngularXLimit": 12,
       "linearLimit": {"limit": 0.2}}]}]})"))
      << w.loader().lastError();
  const auto& wheel = w.Get<WheelCollider>("Truck/Wheel");
  EXPECT_EQ(wheel.radius, 0.55f);
  EXPECT_EQ(wheel.suspensionSpring.spring, 60000);
  EXPECT_EQ(wheel.suspensionSpring.damper, 6000);
  EXPECT_EQ(wheel.suspensionSpring.targetPosition, 0.5f);  // left out: kept
  EXPECT_EQ(wheel.forwardFriction.extremumSlip, 0.3f);
  EXPECT_EQ(wheel.forwardFriction.stiffness, 1.5f);
  const auto& joint = w.Get<ConfigurableJoint>("Trailer");
  EXPECT_EQ(joint.connectedBody, &w.Get<RigidBody>("Truck"));
  EXPECT_EQ(joint.yMotion, JointMotion::Free);
  EXPECT_EQ(joint.xMotion, JointMotion::Locked);
  EXPECT_EQ(joint.angularXMotion, JointMotion::Limited);
  EXPECT_EQ(joint.lowAngularXLimit.limit, -10);
  EXPECT_EQ(joint.highAngularXLimit.limit, 12);
  EXPECT_EQ(joint.linearLimit.limit, 0.2f);
  EXPECT_EQ(w.Get<RigidBody>("Truck").centerOfMass, Vec3(0, -0.2f, 0.1f));
}

TEST(PhysicsSceneFileTest, RefusesBadNestedFields) {
  const char* bad[] = {
      R"({"objects": [{"name": "A", "components": [{"type": "WheelCollider", "suspensionSpring": 3}]}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "WheelCollider", "suspensionSpring": {"sprung": 1}}]}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "ConfigurableJoint", "xMotion": "wobbly"}]}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "CapsuleCollider", "direction": "w"}]}]})",
  };
  for (const char* text : bad) {
    TestWorld w;
    EXPECT_FALSE(w.LoadText(text)) << text;
  }
}

}  // namespace
}  // namespace haul::testing
