// The barrier gate: its rhythm of clips and waits, the pause, the end of the level, and the
// arm's collider that moves with it and stops a truck.
#include <gtest/gtest.h>

#include <string>

#include "haul/animation/Animation.h"
#include "haul/physics/Collider.h"
#include "haul/physics/PhysicsWorld.h"
#include "haul/physics/RigidBody.h"
#include "haul/render/ScreenText.h"
#include "level/k_Barrier.h"
#include "level/k_LevelManager.h"
#include "support/TestWorld.h"

namespace {

using haul::testing::TestWorld;

constexpr float kFrame = 1.0f / 60;

// The shipped gate standing on the ground, with a level manager to end the level.
constexpr const char* kGate = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "LevelManager", "tag": "LevelManager", "components": [
    {"type": "k_LevelManager", "resultLabel": "Label", "time": 90}]},
  {"name": "Label", "components": [{"type": "ScreenText"}]},
  {"prefab": "Barrier", "name": "Barrier"}
]})";

class BarrierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.LoadText(kGate)) << w.loader().lastError();
    gate = &w.Get<k_Barrier>("Barrier");
    arm = &w.Get<haul::Animation>("Barrier/Pivot");
  }
  // Degrees the arm has risen from lying across the lane.
  float Raised() { return haul::ToEulerDegrees(w.Object("Barrier/Pivot").transform().localRotation).z; }
  // Whether the arm's collider is across the lane 3 m out from the pivot, as of the last
  // physics step.
  bool ArmAcrossTheLane() {
    w.physics().Sync();  // the first frame makes no step
    haul::RaycastHit hit;
    return w.physics().Raycast(haul::Vec3(2.5f, 3, 0), haul::Vec3(0, -1, 0), 2.5f, hit) &&
           hit.collider->object().name() == "Arm";
  }
  TestWorld w;
  k_Barrier* gate = nullptr;
  haul::Animation* arm = nullptr;
};

TEST_F(BarrierTest, RisesWaitsFallsAndWaitsForEver) {
  w.Run(1, kFrame);
  EXPECT_EQ(gate->barrierState, "up");
  EXPECT_TRUE(gate->waiting);
  EXPECT_TRUE(arm->IsPlaying("BarrierUp"));
  EXPECT_TRUE(ArmAcrossTheLane()) << "down at the start";

  w.Run(150, kFrame);  // the clip's 2.5 s
  EXPECT_FALSE(arm->isPlaying()) << "the clip stops at its end";
  EXPECT_NEAR(Raised(), 85, 1e-3f);
  w.Run(1, kFrame);
  EXPECT_FALSE(ArmAcrossTheLane()) << "the collider went up with the arm";

  w.Run(148, kFrame);  // frame 300: 5 s less a frame since the rise began
  EXPECT_EQ(gate->barrierState, "up");
  EXPECT_TRUE(gate->waiting);
  w.Run(1, kFrame);  // the wait is over at the end of this frame...
  EXPECT_FALSE(gate->waiting);
  EXPECT_EQ(gate->barrierState, "up");
  w.Run(1, kFrame);  // ...and the next one starts the fall
  EXPECT_EQ(gate->barrierState, "down");
  EXPECT_TRUE(arm->IsPlaying("BarrierDown"));

  w.Run(155, kFrame);
  EXPECT_NEAR(Raised(), 0, 1e-3f);
  EXPECT_TRUE(ArmAcrossTheLane());
  w.Run(150, kFrame);
  EXPECT_EQ(gate->barrierState, "up") << "and up again 5 s after the fall began";
  EXPECT_TRUE(arm->IsPlaying("BarrierUp"));
}

TEST_F(BarrierTest, StandsStillWhileThePauseHoldsTheTimeScaleAtZero) {
  w.Run(60, kFrame);
  const float raised = Raised();
  ASSERT_GT(raised, 10);
  ASSERT_LT(raised, 80);
  w.engine().SetTimeScale(0);
  w.Run(600, kFrame);  // longer than a whole cycle
  EXPECT_FLOAT_EQ(Raised(), raised);
  EXPECT_EQ(gate->barrierState, "up");
  EXPECT_TRUE(gate->waiting);
  w.engine().SetTimeScale(1);
  w.Run(240, kFrame);  // 5 s of game time in all
  EXPECT_EQ(gate->barrierState, "up");
  w.Run(2, kFrame);
  EXPECT_EQ(gate->barrierState, "down") << "the wait went on where it was";
}

TEST_F(BarrierTest, AfterTheLevelHasEndedTheArmStopsWhereItIsAndNoClipStarts) {
  w.Run(60, kFrame);
  w.Get<k_LevelManager>("LevelManager").GameOver("Time Out!");
  w.Run(1, kFrame);
  EXPECT_FALSE(arm->isPlaying());
  const float raised = Raised();
  ASSERT_GT(raised, 10);
  ASSERT_LT(raised, 80);
  w.Run(900, kFrame);  // three cycles
  EXPECT_FLOAT_EQ(Raised(), raised);
  EXPECT_FALSE(arm->isPlaying());
  EXPECT_FALSE(gate->waiting) << "the wait under way finished";
  EXPECT_EQ(gate->barrierState, "up") << "but nothing started after it";
}

TEST(BarrierCrashTest, ATruckDrivenIntoTheLoweredArmEndsTheLevelByItsOwnRule) {
  TestWorld w;
  w.Load("level_0");
  // The gate kept down; the truck on the side lane a few metres before it, facing it.
  w.Get<k_Barrier>("Barrier").SetEnabled(false);
  haul::Transform& truck = w.Object("Truck").transform();
  const haul::Vec3 arm = w.Object("Barrier/Pivot/Arm").transform().position();
  truck.SetPosition(haul::Vec3(arm.x - 9, 0, 58));
  truck.SetRotation(haul::EulerDegrees({0, 90, 0}));
  haul::InputSnapshot gas = w.input;
  gas.keysHeld[static_cast<std::size_t>(haul::Key::W)] = true;
  for (int frame = 0; frame < 600 && !k_LevelManager::gameEnded; ++frame) w.Run(1, gas, kFrame);
  EXPECT_TRUE(k_LevelManager::gameEnded);
  EXPECT_EQ(w.Get<haul::ScreenText>("GUIResults/ResultLabel").text, "Oh no, you have crashed !!");
  EXPECT_LT(truck.position().x, arm.x) << "stopped at the arm, not through it";
}

}  // namespace
