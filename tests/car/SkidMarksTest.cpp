// One wheel's traces: when it marks, the strip of marks it lays (each mark its own object with
// its own mesh, sharing one material, gone after five seconds), the skid sound, the thump of a
// suspension unloading and the smoke.
#include <gtest/gtest.h>

#include "car/skidMarks.h"
#include "haul/physics/RigidBody.h"
#include "haul/render/ParticleEmitter.h"
#include "haul/render/RuntimeMesh.h"
#include "tests/car/CarYard.h"
#include "util/destroyAfter.h"

namespace haul::testing {
namespace {

class SkidMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    caryard::Load(world);
    world.Run(60, Desktop(0));  // settled
  }
  static InputSnapshot Desktop(float axis) {
    InputSnapshot s;
    s.vertical = axis;
    return s;
  }
  std::vector<SceneObject*> Marks() {
    std::vector<SceneObject*> out;
    for (const auto& r : world.engine().roots())
      if (r->name() == "Mark") out.push_back(r.get());
    return out;
  }
  skidMarks& Wheel(const char* name) { return world.Get<skidMarks>(std::string("Car/Wheel") + name); }
  TestWorld world;
};

TEST_F(SkidMarksTest, AtLowRevsWithTheThrottleOpenOnlyTheRearWheelsMark) {
  ASSERT_TRUE(Marks().empty());
  // The axis alone (no pedal): the car stands, its wheels turn slower than minToSlip.
  world.Run(3, Desktop(1), 0.02f);
  const auto marks = Marks();
  ASSERT_EQ(marks.size(), 6u) << "two rear wheels, three steps";
  EXPECT_EQ(Wheel("FrontLeft").skidding, 0);
  EXPECT_EQ(Wheel("RearLeft").skidding, 1);
  EXPECT_TRUE(Wheel("RearLeft").skidAudio->isPlaying());
  EXPECT_FALSE(Wheel("FrontLeft").skidAudio->isPlaying());
  // Each mark is its own object with its own mesh, drawn with the one skid material, casting
  // no shadow, and sent away after five seconds.
  for (SceneObject* m : marks) {
    const auto* mesh = m->GetComponent<RuntimeMesh>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->castShadows);
    EXPECT_EQ(mesh->material, Wheel("RearLeft").skidMaterial);
    EXPECT_EQ(mesh->triangles(), (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
    ASSERT_NE(m->GetComponent<destroyAfter>(), nullptr);
    EXPECT_EQ(m->GetComponent<destroyAfter>()->destroyTime, 5);
  }
  EXPECT_NE(marks[0]->GetComponent<RuntimeMesh>(), marks[2]->GetComponent<RuntimeMesh>());
  // Let go: no more marks, the sound stops, the next skid starts a new strip.
  world.Run(2, Desktop(0), 0.02f);
  EXPECT_EQ(Marks().size(), 6u);
  EXPECT_EQ(Wheel("RearLeft").skidding, 0);
  EXPECT_FALSE(Wheel("RearLeft").skidAudio->isPlaying());
  world.Run(250, Desktop(0), 0.02f);
  EXPECT_TRUE(Marks().empty()) << "gone after five seconds";
}

TEST_F(SkidMarksTest, AStripStartsWithAMarkOfNoAreaAndEachMarkJoinsTheLast) {
  skidMarks& w = Wheel("RearRight");
  world.Run(1, Desktop(1), 0.02f);
  const auto first = Marks();
  ASSERT_EQ(first.size(), 2u);
  // The wheels mark in the car's order: the right rear's is the second.
  const auto& v0 = first[1]->GetComponent<RuntimeMesh>()->vertices();
  ASSERT_EQ(v0.size(), 4u);
  EXPECT_EQ(v0[0], v0[3]) << "the first step's mark has no length";
  EXPECT_EQ(v0[1], v0[2]);
  EXPECT_NEAR(glm::length(v0[0] - v0[1]), 2 * w.markWidth, 1e-4f);
  EXPECT_NEAR(v0[0].y, w.hit.point.y + 0.01f, 1e-4f) << "a hair over the ground";
  // Drive on a little with the throttle open: the next mark starts where the last one ended.
  InputSnapshot s = Desktop(1);
  s.keysHeld[static_cast<std::size_t>(Key::W)] = true;
  world.Run(1, s, 0.02f);
  const auto second = Marks();
  ASSERT_EQ(second.size(), 4u);
  const auto& v1 = second[3]->GetComponent<RuntimeMesh>()->vertices();
  EXPECT_EQ(v1[0], v0[3]);
  EXPECT_EQ(v1[1], v0[2]);
  EXPECT_EQ(w.lastPos[0], v1[2]);
  EXPECT_EQ(w.lastPos[1], v1[3]);
  EXPECT_EQ(second[3]->GetComponent<RuntimeMesh>()->uvs(),
            (std::vector<Vec2>{{1, 0}, {0, 0}, {0, 1}, {1, 1}}));
}

TEST_F(SkidMarksTest, SlidingSidewaysMarksEveryWheel) {
  for (const char* name : {"FrontLeft", "FrontRight", "RearLeft", "RearRight"}) Wheel(name).skidAt = 0;
  world.Run(1, Desktop(0), 0.02f);
  EXPECT_EQ(Marks().size(), 4u) << "any slip at all is enough now";
  EXPECT_EQ(Wheel("FrontLeft").skidding, 1);
}

TEST_F(SkidMarksTest, SmokeRunsWhileTheCarIsFasterThanFiveMetresASecond) {
  const auto smoking = [&] { return world.Get<ParticleEmitter>("Car/WheelRearLeft/Smoke").emitting; };
  world.Run(1, Desktop(0), 0.02f);
  EXPECT_FALSE(smoking()) << "standing";
  world.Get<RigidBody>("Car").velocity = Vec3(0, 0, 6);
  world.Run(1, Desktop(0), 0.02f);
  EXPECT_EQ(Wheel("RearLeft").skidding, 0) << "rolling, not skidding";
  EXPECT_TRUE(smoking());
}

TEST_F(SkidMarksTest, ASharpDropOfTheLoadThumpsLouderAndHigherTheHarder) {
  skidMarks& w = Wheel("FrontLeft");
  w.bumpMinForce = 4000;
  w.bumpMaxForse = 18000;
  const std::size_t before = w.bumpAudio->oneShotsPlaying();
  w.BumpPlay(4000);
  EXPECT_EQ(w.bumpAudio->oneShotsPlaying(), before) << "at the least force: nothing";
  w.BumpPlay(11000);
  EXPECT_EQ(w.bumpAudio->oneShotsPlaying(), before + 1);
  EXPECT_FLOAT_EQ(w.bumpAudio->volume, 0.4f);
  EXPECT_FLOAT_EQ(w.bumpAudio->pitch, 0.5f);
  w.BumpPlay(90000);
  EXPECT_FLOAT_EQ(w.bumpAudio->volume, 0.6f);
  EXPECT_FLOAT_EQ(w.bumpAudio->pitch, 1.0f);
  // The car lifted off the ground: the whole load goes at once, a thump.
  w.bumpMinForce = 1000;
  const std::size_t onGround = w.bumpAudio->oneShotsPlaying();
  const float load = w.force;
  EXPECT_GT(load, 2000) << "a quarter of the car";
  world.Object("Car").transform().localPosition.y += 2;
  world.Run(2, Desktop(0), 0.02f);  // the step that lifts it, and the one that feels it
  EXPECT_NEAR(w.stress, load, load * 0.05f);
  EXPECT_EQ(w.hit.force, 0);
  EXPECT_GT(w.bumpAudio->oneShotsPlaying(), onGround);
}

}  // namespace
}  // namespace haul::testing
