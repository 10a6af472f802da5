// The driver's hands on the cabin wheel: where each step of the hand-over-hand grip puts the
// targets, which hand is open, the limit of the turn, and what the animator is handed.
#include <gtest/gtest.h>

#include "car/car.h"
#include "car/hands.h"
#include "haul/animation/Animator.h"
#include "tests/car/CarYard.h"

namespace haul::testing {
namespace {

class HandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    caryard::Load(world);
    world.Run(1);
    world.Object("Car/Hands").SetActive(true);  // as the cabin camera does
    world.Run(1);
  }
  hands& h() { return world.Get<hands>("Car/Hands"); }
  Animator& anim() { return world.Get<Animator>("Car/Hands"); }
  Transform& T(const char* name) {
    return world.Object(std::string("Car/SteerWheel/Targets/") + name).transform();
  }
  TestWorld world;
};

void ExpectAt(const Transform& t, Vec3 position, Quat rotation, const std::string& what) {
  EXPECT_LT(glm::length(t.position() - position), 1e-4f) << what;
  EXPECT_GT(std::abs(glm::dot(t.rotation(), rotation)), 0.9999f) << what;
}

TEST_F(HandsTest, AtRestBothHandsGripTheirPlacesWithStraightWrists) {
  ASSERT_EQ(h().anim, &anim());
  h().Pose(0);
  EXPECT_EQ(h().steerangle, 0);
  EXPECT_EQ(h().rightHandAngle, 0) << "-40 - 0 clamps to 0";
  EXPECT_EQ(h().leftHandAngle, 0);
  EXPECT_FALSE(anim().GetBool("rightOpen"));
  EXPECT_FALSE(anim().GetBool("leftOpen"));
  EXPECT_EQ(T("RightTarget1").localPosition, h().rightHandDefaultPos);
  EXPECT_GT(std::abs(glm::dot(T("LeftTarget1").localRotation, h().leftHandDefaulRot)), 0.99999f);
}

TEST_F(HandsTest, TheWristsTurnWithTheWheelUpToSixtyDegrees) {
  struct Case {
    float a;
    float right, left;
  };
  const Case cases[] = {{-100, 60, 0}, {-70, 30, 0}, {100, 0, 60}, {70, 0, 30}, {-40, 0, 0}, {40, 0, 0}};
  for (const Case& c : cases) {
    h().Pose(c.a);
    EXPECT_FLOAT_EQ(h().rightHandAngle, c.right) << c.a;
    EXPECT_FLOAT_EQ(h().leftHandAngle, c.left) << c.a;
  }
  // The right wrist at -100: turned and slid inward, in the wheel's frame.
  h().Pose(-100);
  EXPECT_LT(
      glm::length(T("RightTarget1").localPosition - (h().rightHandDefaultPos - Vec3(60 * 0.0013f, 0, 0))),
      1e-5f);
}

TEST_F(HandsTest, TurningRightTheRightHandLetsGoAndRegripsFurtherRound) {
  // 75: the right hand halfway from its grip to target 2, open.
  h().Pose(0);
  const Vec3 grip = T("RightTarget1").position();
  const Quat gripTurn = T("RightTarget1").rotation();
  h().Pose(75);
  ExpectAt(T("RightTarget1"), grip + (T("RightTarget2").position() - grip) * 0.5f,
           glm::slerp(gripTurn, T("RightTarget2").rotation(), 0.5f), "halfway to target 2");
  EXPECT_TRUE(anim().GetBool("rightOpen"));
  EXPECT_FALSE(anim().GetBool("leftOpen"));
  // 100: between targets 2 and 3, a third of the way.
  h().Pose(100);
  ExpectAt(T("RightTarget1"), glm::mix(T("RightTarget2").position(), T("RightTarget3").position(), 1.0f / 3),
           glm::slerp(T("RightTarget2").rotation(), T("RightTarget3").rotation(), 1.0f / 3),
           "between 2 and 3");
  // 120: gripping again at target 3's place moved 0.078 along z, the wrist turned.
  h().Pose(120);
  EXPECT_FALSE(anim().GetBool("rightOpen"));
  EXPECT_LT(
      glm::length(T("RightTarget1").localPosition - (T("RightTarget3").localPosition + Vec3(0, 0, 0.078f))),
      1e-5f);
  EXPECT_GT(std::abs(glm::dot(T("RightTarget1").localRotation,
                              T("RightTarget3").localRotation * EulerDegrees(Vec3(-60, 0, 30)))),
            0.99999f);
  // And the left hand lets go past 110, on its way to targets 4 and 5.
  EXPECT_TRUE(anim().GetBool("leftOpen"));
}

TEST_F(HandsTest, TurningLeftTheMirrorImage) {
  h().Pose(0);
  const Vec3 grip = T("LeftTarget1").position();
  h().Pose(-75);
  EXPECT_LT(glm::length(T("LeftTarget1").position() - (grip + (T("LeftTarget2").position() - grip) * 0.5f)),
            1e-4f);
  EXPECT_TRUE(anim().GetBool("leftOpen"));
  h().Pose(-100);
  EXPECT_TRUE(anim().GetBool("leftOpen"));
  EXPECT_LT(glm::length(T("LeftTarget1").position() -
                        glm::mix(T("LeftTarget2").position(), T("LeftTarget3").position(), 1.0f / 3)),
            1e-4f);
  h().Pose(-120);
  EXPECT_FALSE(anim().GetBool("leftOpen"));
  EXPECT_TRUE(anim().GetBool("rightOpen")) << "the right hand goes over past -110";
}

TEST_F(HandsTest, PastThreeHundredAndFortyTheTurnCountsAsThreeHundredAndForty) {
  for (const float a : {340.0f, -340.0f}) {
    // Twice: beyond 190 the far hand's last step reposes its target 5, which the first call
    // finds where an earlier turn left it.
    h().Pose(a);
    h().Pose(a);
    const Vec3 right = T("RightTarget1").position(), left = T("LeftTarget1").position();
    h().Pose(a * 1.5f);
    EXPECT_EQ(h().steerangle, a);
    EXPECT_LT(glm::length(T("RightTarget1").position() - right), 1e-5f) << a;
    EXPECT_LT(glm::length(T("LeftTarget1").position() - left), 1e-5f) << a;
  }
  // Target 5 is posed afresh from its start each time: at -340 the right wrist is turned all
  // the way (-280 + 340 = 60) and the target moved back along z by 60 x 0.0016.
  h().Pose(-340);
  EXPECT_FLOAT_EQ(h().rightHandAngle, 60);
  EXPECT_LT(
      glm::length(T("RightTarget5").localPosition - (h().rightHandDefaultPos5 - Vec3(0, 0, 60 * 0.0016f))),
      1e-5f);
  h().Pose(-250);
  EXPECT_FLOAT_EQ(h().rightHandAngle, 0);
  EXPECT_LT(glm::length(T("RightTarget5").localPosition - h().rightHandDefaultPos5), 1e-5f);
  // Far right the right hand holds target 3's start pose, its wrist turned back by 230 - 260.
  h().Pose(230);
  EXPECT_FLOAT_EQ(h().rightHandAngle, -30);
  EXPECT_LT(
      glm::length(T("RightTarget1").localPosition - (h().rightHandDefaultPos3 - Vec3(0, 0, -30 * 0.0013f))),
      1e-5f);
}

TEST_F(HandsTest, EachFrameTheCabinWheelsTurnPosesTheHandsAndTheAnimatorReachesForThem) {
  world.Get<car>("Car").steerWheelAngle = 0;
  world.Run(1);
  // Update took the car's turn; the IK pass handed the animator both goals at full weight, and
  // the hands reached them.
  EXPECT_EQ(h().steerangle, world.Get<car>("Car").steerWheelAngle);
  EXPECT_LT(glm::length(anim().GetIKPosition(AvatarIKGoal::RightHand) - T("RightTarget1").position()), 1e-5f);
  EXPECT_LT(glm::length(anim().GetIKPosition(AvatarIKGoal::LeftHand) - T("LeftTarget1").position()), 1e-5f);
  EXPECT_LT(
      glm::length(world.Object("Car/Hands/RightUpperArm/RightForearm/RightHand").transform().position() -
                  T("RightTarget1").position()),
      1e-3f);
  EXPECT_LT(glm::length(world.Object("Car/Hands/LeftUpperArm/LeftForearm/LeftHand").transform().position() -
                        T("LeftTarget1").position()),
            1e-3f);
  // The elbows stick out toward their hints, away from the body's middle.
  const float middle = world.Object("Car/SteerWheel").transform().position().x;
  EXPECT_LT(world.Object("Car/Hands/LeftUpperArm/LeftForearm").transform().position().x, middle - 0.15f);
  EXPECT_GT(world.Object("Car/Hands/RightUpperArm/RightForearm").transform().position().x, middle + 0.15f);
}

}  // namespace
}  // namespace haul::testing
