// The gearbox that only makes sound and moves the gauges: the pitch through a gear, the shift
// and its half second, the gear taken straight from the speed once the throttle is let go,
// the last gear, the rolling sound's level and the two needles.
#include <gtest/gtest.h>

#include "car/GearBox.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

// A gearbox on its own, without a body: the test sets the speed it reads. Gears 0 to 4.
constexpr const char* kBox = R"({"objects": [
  {"name": "Box", "components": [{"type": "GearBox", "totalSteps": [0, 20, 45, 70, 100, 140],
    "pointerSpeed": "Speed", "pointerRPM": "Rev", "rollingSound": "carrolling", "engineSound": "carengine",
    "skidSound": "carskid", "highVolume": 0.8}]},
  {"name": "Speed"}, {"name": "Rev"}
]})";

class GearBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.LoadText(kBox)) << world.loader().lastError();
    world.Run(1, Throttle(0));
  }
  GearBox& box() { return world.Get<GearBox>("Box"); }
  static InputSnapshot Throttle(float axis) {
    InputSnapshot s;
    s.vertical = axis;
    return s;
  }
  // Whole physics steps of 0.02 s at this speed and axis.
  void Steps(int n, float kmh, float axis) {
    box().speed = kmh;
    world.Run(n, Throttle(axis), 0.02f);
  }
  TestWorld world;
};

TEST_F(GearBoxTest, ItMakesItsThreeLoopingSourcesAtTheStart) {
  ASSERT_NE(box().rollAudio, nullptr);
  ASSERT_NE(box().engineAudio, nullptr);
  ASSERT_NE(box().skidAudio, nullptr);
  EXPECT_EQ(world.Object("Box").GetComponents<AudioSource>().size(), 3u);
  EXPECT_TRUE(box().rollAudio->isPlaying());
  EXPECT_TRUE(box().engineAudio->isPlaying());
  EXPECT_FALSE(box().skidAudio->isPlaying());
  EXPECT_FLOAT_EQ(box().skidAudio->volume, 0.1f);
  for (const AudioSource* s : {box().rollAudio, box().engineAudio, box().skidAudio}) {
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->spatialBlend, 0.8f);
  }
  EXPECT_EQ(box().rollAudio->clip->name, "carrolling");
  EXPECT_EQ(box().engineAudio->clip->name, "carengine");
}

TEST_F(GearBoxTest, PercentHelpersTruncateTowardZero) {
  EXPECT_FLOAT_EQ(GearBox::Procents(50, 10), 5);
  EXPECT_FLOAT_EQ(GearBox::ProcentOfValue(12.5f, 25), 50);
  EXPECT_FLOAT_EQ(GearBox::ProcentOfValue(12.49f, 25), 49);
  EXPECT_FLOAT_EQ(GearBox::ProcentOfValue(-5.5f, 20), -27);
}

TEST_F(GearBoxTest, ThePitchClimbsThroughAGearAndSinksWhenTheThrottleGoes) {
  // 32.5 km/h is halfway through gear 1 (20 to 45): the pitch heads for 1 + 1.4 x 0.5, a tenth
  // of the way a step.
  Steps(1, 32.5f, 1);
  EXPECT_NEAR(box().procentPitch, 0.014f, 1e-6f);
  EXPECT_NEAR(box().currentPitch, 1 + 0.07f, 1e-5f);
  EXPECT_NEAR(box().engineAudio->pitch, box().currentPitch * 0.5f, 1e-6f);
  Steps(200, 32.5f, 1);
  EXPECT_NEAR(box().currentPitch, 1.7f, 1e-4f);
  EXPECT_EQ(box().currentGear, 1);
  EXPECT_FALSE(box().shiftinGear);
  // Let go: 5 % of the way back to idle a step, and never below it.
  Steps(1, 32.5f, 0);
  EXPECT_NEAR(box().currentPitch, 1.7f - 0.7f * 0.05f, 1e-4f);
  Steps(400, 32.5f, -1);
  EXPECT_NEAR(box().currentPitch, 1, 1e-4f);
  EXPECT_GE(box().currentPitch, 1);
  // The rolling sound's pitch counts whole km/h.
  EXPECT_NEAR(box().rollPitch, 1 + 0.014f * 32, 1e-5f);
}

TEST_F(GearBoxTest, PastTheNextThresholdAShiftTakesHalfASecondWithTheEngineDipping) {
  box().currentGear = 1;
  box().currentPitch = 2;
  Steps(1, 46, 1);  // just above totalSteps[2]
  EXPECT_TRUE(box().shiftinGear);
  EXPECT_EQ(box().currentGear, 1) << "still in gear while the shift is under way";
  const float volume = box().engineAudio->volume;
  Steps(5, 46, 1);
  EXPECT_NEAR(box().engineAudio->volume, volume - 5 * 0.05f, 1e-4f);
  EXPECT_LT(box().currentPitch, 2) << "a hundredth of the way to idle a step";
  Steps(18, 46, 1);  // 24 steps: 0.48 s
  EXPECT_TRUE(box().shiftinGear);
  EXPECT_GE(box().engineAudio->volume, 0.2f - 1e-4f) << "the dip stops at 0.2";
  Steps(2, 46, 1);  // past 0.5 s
  EXPECT_FALSE(box().shiftinGear);
  EXPECT_EQ(box().currentGear, 2);
  // Out of the shift the engine comes back up toward its pitch, 0.05 a step.
  const float low = box().engineAudio->volume;
  Steps(2, 46, 1);
  EXPECT_NEAR(box().engineAudio->volume, low + 0.1f, 1e-4f);
}

TEST_F(GearBoxTest, LettingGoSetsTheGearFromTheSpeedManyGearsAtOnce) {
  box().currentGear = 4;
  Steps(1, 30, 0);
  EXPECT_EQ(box().currentGear, 1) << "three gears down in one step";
  Steps(1, 99, 0);
  EXPECT_EQ(box().currentGear, 3) << "and up just the same";
  Steps(1, 0, -1);
  EXPECT_EQ(box().currentGear, 0);
}

TEST_F(GearBoxTest, AtAndAboveTheLastThresholdTheLastGearStays) {
  box().currentGear = 4;
  Steps(60, 200, 1);
  EXPECT_EQ(box().currentGear, 4);
  EXPECT_FALSE(box().shiftinGear) << "no gear to shift to";
  EXPECT_FLOAT_EQ(box().currentPitch, box().maxPitch) << "capped at the top";
  Steps(1, 140, 0);
  EXPECT_EQ(box().currentGear, 4);
  Steps(1, 5000, 0);
  EXPECT_EQ(box().currentGear, 4);
  // A gear from the scene beyond the last is taken as the last.
  box().currentGear = 9;
  Steps(1, 50, 1);
  EXPECT_EQ(box().currentGear, 4);
}

TEST_F(GearBoxTest, TheRollingSoundFollowsTheSpeedUpToAFloorBelowOnePointFourTimes) {
  Steps(1, 10, 0);
  EXPECT_FLOAT_EQ(box().rollAudio->volume, 0.5f);
  Steps(1, 13, 0);
  EXPECT_FLOAT_EQ(box().rollAudio->volume, 0.65f);
  Steps(1, 14, 0);
  EXPECT_FLOAT_EQ(box().rollAudio->volume, 0.65f) << "from 14 km/h it keeps its last value";
  Steps(1, 90, 0);
  EXPECT_FLOAT_EQ(box().rollAudio->volume, 0.65f);
  Steps(1, 4, 0);
  EXPECT_FLOAT_EQ(box().rollAudio->volume, 0.2f);
}

TEST_F(GearBoxTest, TheNeedlesTurnWithTheSpeedAndThePitch) {
  box().currentPitch = 1.5f;
  Steps(1, 100, 0);
  const Quat speed = world.Object("Speed").transform().localRotation;
  EXPECT_GT(std::abs(glm::dot(speed, EulerDegrees(Vec3(-90, -90, 0)))), 0.99999f);
  const Quat rev = world.Object("Rev").transform().localRotation;
  EXPECT_GT(std::abs(glm::dot(rev, EulerDegrees(Vec3(-70 * (box().currentPitch - 1), -90, 0)))), 0.99999f);
  Steps(1, -40, 0);  // a speed below zero turns it as far as its size
  EXPECT_GT(
      std::abs(glm::dot(world.Object("Speed").transform().localRotation, EulerDegrees(Vec3(-36, -90, 0)))),
      0.99999f);
}

}  // namespace
}  // namespace haul::testing
