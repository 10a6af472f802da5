// The arm rig's animator: two-bone inverse kinematics (reachable and unreachable goals, the
// elbow on its hint's side, the weights), the IK pass the behaviours answer, and boolean
// parameters blending a hand between its poses.
#include <gtest/gtest.h>

#include <string>

#include "haul/animation/Animator.h"
#include "haul/animation/TwoBoneIk.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

// Places the right hand's goal and elbow hint from its fields in every IK pass.
class Reacher : public BehaviourOf<Reacher>, public AnimatorIkReceiver {
 public:
  Vec3 goal{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 hint{0, 0, 0};
  float weight = 1;
  float hintWeight = 1;
  int passes = 0;
  static void Fields(FieldTable<Reacher>&) {}
  void OnAnimatorIK(int layerIndex) override {
    EXPECT_EQ(layerIndex, 0);
    ++passes;
    auto* a = object().GetComponent<Animator>();
    a->SetIKPosition(AvatarIKGoal::RightHand, goal);
    a->SetIKRotation(AvatarIKGoal::RightHand, rotation);
    a->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
    a->SetIKRotationWeight(AvatarIKGoal::RightHand, weight);
    a->SetIKHintPosition(AvatarIKHint::RightElbow, hint);
    a->SetIKHintPositionWeight(AvatarIKHint::RightElbow, hintWeight);
  }
};

// A right arm along +z from a shoulder at the origin: upper arm 0.3 m, forearm 0.25 m, a hand
// with one finger that the "rightOpen" parameter straightens.
constexpr const char* kRig = R"({"objects": [
  {"name": "Rig", "components": [
    {"type": "Animator", "rightUpperArm": "Rig/Upper", "rightLowerArm": "Rig/Upper/Fore",
     "rightHand": "Rig/Upper/Fore/Hand", "parameters": ["rightOpen"],
     "poses": [{"parameter": "rightOpen", "bone": "Upper/Fore/Hand/Finger", "off": [90, 0, 0], "on": [0, 0, 0]}]},
    {"type": "Reacher"}],
   "children": [{"name": "Upper", "children": [{"name": "Fore", "position": [0, 0, 0.3], "children": [
     {"name": "Hand", "position": [0, 0, 0.25], "children": [{"name": "Finger", "position": [0, 0, 0.08]}]}]}]}]}
]})";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.registry().Register<Reacher>("Reacher");
    ASSERT_TRUE(world.LoadText(kRig)) << world.loader().lastError();
  }
  Reacher& reacher() { return world.Get<Reacher>("Rig"); }
  Vec3 At(const char* path) { return world.Object(path).transform().position(); }
  TestWorld world;
};

void ExpectNear(Vec3 a, Vec3 b, const std::string& what, float slack = 1e-4f) {
  EXPECT_LT(glm::length(a - b), slack) << what << ": (" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x
                                       << "," << b.y << "," << b.z << ")";
}

TEST(TwoBoneIk, ReachesWhatItCanBendsToItsHintAndPointsAtWhatItCannot) {
  const Vec3 root(0, 0, 0);
  struct Case {
    const char* what;
    Vec3 goal, bendToward;
  };
  const Case cases[] = {
      {"ahead, bending up", Vec3(0, 0, 0.4f), Vec3(0, 1, 0)},
      {"ahead, bending down", Vec3(0, 0, 0.4f), Vec3(0, -1, 0.2f)},
      {"off to the side and low", Vec3(0.2f, -0.25f, 0.1f), Vec3(1, 1, 1)},
      {"a hint on the goal's own line picks a side of its own", Vec3(0, 0, 0.4f), Vec3(0, 0, 2)},
  };
  for (const Case& c : cases) {
    const TwoBoneSolution s = SolveTwoBone(root, 0.3f, 0.25f, c.goal, c.bendToward);
    ExpectNear(s.end, c.goal, c.what);
    EXPECT_NEAR(glm::length(s.middle - root), 0.3f, 1e-4f) << c.what;
    EXPECT_NEAR(glm::length(s.end - s.middle), 0.25f, 1e-4f) << c.what;
    // The elbow sticks out to the hint's side of the line from the root to the goal.
    const Vec3 dir = glm::normalize(c.goal - root);
    const auto across = [&](Vec3 p) { return (p - root) - dir * glm::dot(p - root, dir); };
    const Vec3 hintSide = across(c.bendToward);
    if (glm::length(hintSide) > 1e-4f) {
      EXPECT_GT(glm::dot(across(s.middle), hintSide), 0) << c.what;
    }
    EXPECT_GT(glm::length(across(s.middle)), 0.05f) << c.what << ": bent";
  }
  // Out of reach: straight along the line to the goal, as far as the bones go.
  const TwoBoneSolution far = SolveTwoBone(root, 0.3f, 0.25f, Vec3(0, 3, 4), Vec3(1, 0, 0));
  ExpectNear(far.middle, Vec3(0, 0.18f, 0.24f), "out of reach: the elbow");
  ExpectNear(far.end, Vec3(0, 0.33f, 0.44f), "out of reach: the end");
  // Too near to reach without folding past the bones: folded as far as they go.
  const TwoBoneSolution near = SolveTwoBone(root, 0.3f, 0.25f, Vec3(0, 0, 0.01f), Vec3(0, 1, 0));
  EXPECT_NEAR(glm::length(near.end - root), 0.05f, 1e-3f);
  EXPECT_NEAR(glm::length(near.end - near.middle), 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, TheArmReachesItsGoalByItsWeightWithTheElbowOnTheHintsSide) {
  const Vec3 hand0 = At("Rig/Upper/Fore/Hand");
  ExpectNear(hand0, Vec3(0, 0, 0.55f), "straight at rest");

  const Quat turned = EulerDegrees(Vec3(0, 90, 30));
  reacher().goal = Vec3(0.1f, -0.1f, 0.35f);
  reacher().rotation = turned;
  reacher().hint = Vec3(0.5f, 0, 0.2f);
  struct Case {
    float weight;
    Vec3 hand;  // where the hand gets to
  };
  const Case cases[] = {
      {0, hand0}, {1, Vec3(0.1f, -0.1f, 0.35f)}, {0.5f, (hand0 + Vec3(0.1f, -0.1f, 0.35f)) * 0.5f}};
  for (const Case& c : cases) {
    reacher().weight = c.weight;
    world.Run(1);
    ExpectNear(At("Rig/Upper/Fore/Hand"), c.hand, "weight " + std::to_string(c.weight), 1e-3f);
    EXPECT_NEAR(glm::length(At("Rig/Upper/Fore") - At("Rig/Upper")), 0.3f, 1e-4f)
        << "bones keep their length";
    EXPECT_NEAR(glm::length(At("Rig/Upper/Fore/Hand") - At("Rig/Upper/Fore")), 0.25f, 1e-4f);
  }
  // Weight 1: the hand turned as the goal is; the elbow out toward the hint (+x).
  reacher().weight = 1;
  world.Run(1);
  const Quat hand = world.Object("Rig/Upper/Fore/Hand").transform().rotation();
  EXPECT_GT(std::abs(glm::dot(hand, turned)), 0.9999f);
  EXPECT_GT(At("Rig/Upper/Fore").x, 0.12f);
  reacher().hint = Vec3(-0.5f, 0, 0.2f);
  world.Run(1);
  EXPECT_LT(At("Rig/Upper/Fore").x, 0.0f) << "the hint on the other side swings the elbow over";
  ExpectNear(At("Rig/Upper/Fore/Hand"), reacher().goal, "still at the goal", 1e-3f);

  // Out of reach: the arm points straight at the goal.
  reacher().goal = Vec3(0, 2, 0);
  world.Run(1);
  ExpectNear(At("Rig/Upper/Fore"), Vec3(0, 0.3f, 0), "stretched: elbow", 1e-3f);
  ExpectNear(At("Rig/Upper/Fore/Hand"), Vec3(0, 0.55f, 0), "stretched: hand", 1e-3f);

  // A pass that sets no weight leaves the arm as the rig holds it, however often it ran.
  reacher().weight = 0;
  world.Run(3);
  ExpectNear(At("Rig/Upper/Fore/Hand"), hand0, "back at rest");
  EXPECT_GE(reacher().passes, 9);
}

TEST_F(AnimatorTest, ABooleanBlendsItsPoseOverAFractionOfASecondOnGameTime) {
  auto& animator = world.Get<Animator>("Rig");
  reacher().weight = 0;
  const auto finger = [&] { return world.Object("Rig/Upper/Fore/Hand/Finger").transform().localRotation; };
  world.Run(1);
  EXPECT_GT(std::abs(glm::dot(finger(), EulerDegrees(Vec3(90, 0, 0)))), 0.9999f)
      << "false: the gripping pose";

  ASSERT_TRUE(animator.SetBool("rightOpen", true));
  EXPECT_TRUE(animator.GetBool("rightOpen"));
  world.Run(4, 0.025f);  // 0.1 of the 0.15 s
  EXPECT_NEAR(animator.Blend("rightOpen"), 2.0f / 3, 1e-4f);
  const float halfway = glm::degrees(glm::angle(finger()));
  EXPECT_GT(halfway, 5);
  EXPECT_LT(halfway, 85);
  world.engine().SetTimeScale(0);
  world.Run(10);
  EXPECT_NEAR(animator.Blend("rightOpen"), 2.0f / 3, 1e-4f) << "a paused game holds the hand where it is";
  world.engine().SetTimeScale(1);
  world.Run(3, 0.025f);
  EXPECT_EQ(animator.Blend("rightOpen"), 1);
  EXPECT_GT(std::abs(finger().w), 0.9999f) << "true: the open pose";

  EXPECT_FALSE(animator.SetBool("leftOpen", true));
  EXPECT_TRUE(world.log().Contains("no parameter \"leftOpen\""));
  EXPECT_FALSE(animator.GetBool("leftOpen"));
}

TEST(AnimatorScene, PoseKeysMustNameTheirParameterAndABone) {
  TestWorld world;
  EXPECT_FALSE(world.LoadText(R"({"objects": [{"name": "Rig", "components": [{"type": "Animator",
    "parameters": ["open"], "poses": [{"parameter": "shut", "bone": "Rig"}]}]}]})"));
  EXPECT_TRUE(world.log().Contains("names no parameter \"shut\""));
  EXPECT_FALSE(world.LoadText(R"({"objects": [{"name": "Rig", "components": [{"type": "Animator",
    "parameters": ["open"], "poses": [{"parameter": "open", "bone": "Finger"}]}]}]})"));
  EXPECT_TRUE(world.log().Contains("no bone \"Finger\" below the animator"));
  EXPECT_FALSE(world.LoadText(R"({"objects": [{"name": "Rig", "components": [{"type": "Animator",
    "poses": [{"parameter": "open", "bone": "F", "twist": 3}]}]}]})"));
  EXPECT_TRUE(world.log().Contains("unknown key \"twist\""));
}

}  // namespace
}  // namespace haul::testing
