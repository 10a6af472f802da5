/*
 * Loads scenes from text and checks what the loader makes of physics components. One test reads
 * nested wheel and joint fields back from the finished objects, the other two expect the load to
 * fail: for fields of the wrong form, and for numbers outside the range of their field. The last
 * one also looks into the error message, so changing its wording or a limit means changing the
 * table there.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "haul/physics/ConfigurableJoint.h"
#include "haul/physics/WheelCollider.h"
#include "physics/PhysicsScene.h"

namespace haul::testing {
namespace {

TEST(PhysicsSceneFileTest, ReadsWheelsAndJointsWithTheirNestedFields) {
  TestWorld w;
  // An ASSERT, since everything below looks up objects that exist only after a successful load.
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
  // Exact comparison works because both sides are the float nearest to 0.55; against the double
  // 0.55 it would fail.
  EXPECT_EQ(wheel.radius, 0.55f);
  EXPECT_EQ(wheel.suspensionSpring.spring, 60000);
  EXPECT_EQ(wheel.suspensionSpring.damper, 6000);
  EXPECT_EQ(wheel.suspensionSpring.targetPosition, 0.5f);  // left out: kept
  EXPECT_EQ(wheel.forwardFriction.extremumSlip, 0.3f);
  EXPECT_EQ(wheel.forwardFriction.stiffness, 1.5f);
  const auto& joint = w.Get<ConfigurableJoint>("Trailer");
  // The text names the object "Truck", and the loader turns that into a pointer to the RigidBody
  // on it.
  EXPECT_EQ(joint.connectedBody, &w.Get<RigidBody>("Truck"));
  EXPECT_EQ(joint.yMotion, JointMotion::Free);
  // The text does not mention xMotion, so this is the value a joint starts with.
  EXPECT_EQ(joint.xMotion, JointMotion::Locked);
  EXPECT_EQ(joint.angularXMotion, JointMotion::Limited);
  EXPECT_EQ(joint.lowAngularXLimit.limit, -10);
  // Given as the bare number 12, while the low limit is an object with a "limit" field. Both forms
  // end up in the same member.
  EXPECT_EQ(joint.highAngularXLimit.limit, 12);
  EXPECT_EQ(joint.linearLimit.limit, 0.2f);
  EXPECT_EQ(w.Get<RigidBody>("Truck").centerOfMass, Vec3(0, -0.2f, 0.1f));
}

TEST(PhysicsSceneFileTest, RefusesBadNestedFields) {
  // In order: a number where an object belongs, an unknown key inside a nested object, an unknown
  // word for a joint motion, and an axis letter that does not exist.
  const char* bad[] = {
      R"({"objects": [{"name": "A", "components": [{"type": "WheelCollider", "suspensionSpring": 3}]}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "WheelCollider", "suspensionSpring": {"sprung": 1}}]}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "ConfigurableJoint", "xMotion": "wobbly"}]}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "CapsuleCollider", "direction": "w"}]}]})",
  };
  for (const char* text : bad) {
    // A new world for each text, so nothing a failed load may leave behind can affect the next.
    TestWorld w;
    EXPECT_FALSE(w.LoadText(text)) << text;
  }
}

// Values no body or wheel has, which the simulation took without a word and answered with a
// truck flung a billion kilometres away or at an infinite height.
TEST(PhysicsSceneFileTest, RefusesValuesNoBodyHas) {
  // Wraps a single component into a whole scene, which is why the path in the first expected
  // message is /objects/0/components/0.
  const auto one = [](const std::string& component) {
    return R"({"objects": [{"name": "A", "components": [)" + component + "]}]}";
  };
  // Each entry pairs a scene with a piece of the error it must cause. 3e38 still fits into a
  // float, so it takes the range check to refuse it and not a failed conversion. The mass 1e-30 is
  // above zero but below the least allowed 0.001, so a mere test for positive values would let it
  // through.
  const std::pair<std::string, const char*> refused[] = {
      {one(R"({"type": "WheelCollider", "suspensionSpring": {"spring": 3e38}})"),
       "/objects/0/components/0/suspensionSpring: field \"suspensionSpring\" of WheelCollider: \"spring\": "
       "3e+38 is "
       "out of range [0, 1000000000]"},
      {one(R"({"type": "WheelCollider", "suspensionSpring": {"damper": -1}})"),
       "\"damper\": -1 is out of range"},
      {one(R"({"type": "WheelCollider", "suspensionSpring": {"targetPosition": 2}})"),
       "\"targetPosition\": 2 is out of range [0, 1]"},
      {one(R"({"type": "WheelCollider", "forwardFriction": {"stiffness": -1}})"),
       "\"stiffness\": -1 is out of range"},
      {one(R"({"type": "WheelCollider", "radius": -1})"),
       "field \"radius\" of WheelCollider: -1 is out of range"},
      {one(R"({"type": "RigidBody", "mass": 3e38})"),
       "field \"mass\" of RigidBody: 3e+38 is out of range [0.001, 1000000000]"},
      {one(R"({"type": "RigidBody", "mass": -5})"), "field \"mass\" of RigidBody: -5 is out of range"},
      {one(R"({"type": "RigidBody", "mass": 1e-30})"), "field \"mass\" of RigidBody: 1e-30 is out of range"},
      {one(R"({"type": "RigidBody", "velocity": [0, 3e38, 0]})"),
       "field \"velocity\" of RigidBody: y: 3e+38 is out of range [-100000, 100000]"},
      {one(R"({"type": "BoxCollider", "size": [3e38, 2, 0.9]})"),
       "field \"size\" of BoxCollider: x: 3e+38 is out of range [0, 1000000]"},
      {one(R"({"type": "BoxCollider", "bounciness": 2})"),
       "field \"bounciness\" of BoxCollider: 2 is out of range [0, 1]"},
      {one(R"({"type": "ConfigurableJoint", "angularYLimit": {"limit": 1e30}})"),
       "field \"angularYLimit\" of ConfigurableJoint: 1e+30 is out of range [-360, 360]"},
  };
  TestWorld w;
  for (const auto& [text, error] : refused) {
    EXPECT_FALSE(w.LoadText(text, "bad")) << text;
    // Looks for the piece anywhere in the message, so the shorter entries leave the path and the
    // printed limits open. As one world serves all entries, the error must be that of the latest
    // load.
    EXPECT_NE(w.loader().lastError().find(error), std::string::npos) << w.loader().lastError();
  }
}

}  // namespace
}  // namespace haul::testing
