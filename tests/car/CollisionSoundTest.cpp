// The car body's crash sounds: impacts summed over a window, the running sum over a contact's
// points, the car's own parts left out, and which crash plays how loud.
#include <gtest/gtest.h>

#include "car/collisionSound.h"
#include "haul/physics/BoxCollider.h"
#include "tests/car/CarYard.h"

namespace haul::testing {
namespace {

constexpr const char* kCrash = R"({"objects": [
  {"name": "Car", "rotation": [0, 90, 0], "components": [{"type": "RigidBody", "useGravity": false},
    {"type": "collisionSound", "middleSound": ["carcrashmiddle"], "greatSound": ["carcrashgreat"],
     "middleDamage": 20, "greatDamage": 100}],
   "children": [{"name": "Body", "components": [{"type": "BoxCollider"}]}]},
  {"name": "Wall", "position": [0, 0, 10], "components": [{"type": "BoxCollider"}]}
]})";

class CollisionSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.LoadText(kCrash)) << world.loader().lastError();
    world.Run(1, 0.02f);  // a physics step: the body's own collider knows its body
    sound().lastTime = -10;
  }
  collisionSound& sound() { return world.Get<collisionSound>("Car"); }
  // A contact with the wall at `points` points, and `own` more with the car's own body.
  Collision Hit(int points, Vec3 relative, int own = 0) {
    Collision c;
    c.relativeVelocity = relative;
    for (int i = 0; i < points + own; ++i) {
      ContactPoint p;
      p.thisCollider = &world.Get<BoxCollider>("Car/Body");
      p.otherCollider = i < points ? &world.Get<BoxCollider>("Wall") : &world.Get<BoxCollider>("Car/Body");
      c.contacts.push_back(p);
    }
    return c;
  }
  TestWorld world;
};

TEST_F(CollisionSoundTest, FourPointsAtThreeMetresASecondMakeThirtyAndAMiddleCrash) {
  // The car faces +x: a hit along world +x is along its own forward.
  sound().ProcessContact(Hit(4, Vec3(3, 0, 0), 2));
  EXPECT_NEAR(sound().sumImpactVelocity.z, 30, 1e-4f) << "1 + 2 + 3 + 4 times 3, its own parts left out";
  EXPECT_NEAR(sound().sumImpactVelocity.x, 0, 1e-4f);
  world.Run(1);
  EXPECT_NEAR(sound().impactSpeed, 30, 1e-4f);
  EXPECT_EQ(sound().sumImpactVelocity, Vec3(0)) << "the window's sum is taken";
  EXPECT_FLOAT_EQ(sound().colAudio->volume, 0.525f);
  EXPECT_EQ(sound().colAudio->oneShotsPlaying(), 1u);
  EXPECT_FALSE(sound().colAudio->loop);
  EXPECT_FLOAT_EQ(sound().colAudio->spatialBlend, 0.8f);
  EXPECT_EQ(sound().colAudio->clip->name, "carcrashmiddle") << "a middle crash ready from the start";
}

TEST_F(CollisionSoundTest, WhatEachImpactSpeedPlays) {
  struct Case {
    const char* what;
    int points;
    float speed;  // m/s of the contact
    bool plays;
    float volume;
  };
  const Case cases[] = {
      {"exactly 100: nothing", 4, 10, false, 0},
      {"above 100: a great crash at full volume", 1, 101, true, 1},
      {"at the middle threshold: nothing", 1, 20, false, 0},
      {"just above it: a quiet middle crash", 1, 28, true, 0.5f},
  };
  for (const Case& c : cases) {
    sound().colAudio->volume = 0;
    const std::size_t before = sound().colAudio->oneShotsPlaying();
    sound().lastTime = -10;
    sound().ProcessContact(Hit(c.points, Vec3(0, 0, c.speed)));
    world.Run(1);
    EXPECT_EQ(sound().colAudio->oneShotsPlaying() > before, c.plays) << c.what;
    if (c.plays) {
      EXPECT_FLOAT_EQ(sound().colAudio->volume, c.volume) << c.what;
    }
  }
}

TEST_F(CollisionSoundTest, ImpactsInsideAWindowAddUpAndAreReadAtItsEnd) {
  world.Run(1);  // a window read now: the next ends 0.06 to 0.14 s later
  const float started = sound().lastTime;
  EXPECT_NEAR(started, static_cast<float>(world.engine().time().time), 0.1f * 0.4f + 1e-4f);
  sound().ProcessContact(Hit(1, Vec3(12, 0, 0)));
  world.Run(1, 0.01f);
  sound().ProcessContact(Hit(1, Vec3(12, 0, 0)));
  EXPECT_EQ(sound().impactSpeed, 0) << "inside the window nothing is read";
  EXPECT_NEAR(glm::length(sound().sumImpactVelocity), 24, 1e-3f);
  world.Run(1, 0.2f);
  EXPECT_NEAR(sound().impactSpeed, 24, 1e-3f);
  EXPECT_EQ(sound().colAudio->oneShotsPlaying(), 1u);
  // Windows come at random lengths, within a tenth of a second give or take 40 %.
  for (int i = 0; i < 50; ++i) {
    world.Run(1, 0.2f);
    const float offset = sound().lastTime - static_cast<float>(world.engine().time().time);
    EXPECT_LE(std::abs(offset), 0.04f + 1e-4f);
  }
}

// Driven into a wall on the accelerator, the car's own contacts crash it audibly.
TEST(CollisionSoundDrive, DrivingIntoAWallPlaysACrash) {
  TestWorld world;
  const std::string yard = Edited(caryard::kYard, R"({"name": "Help")",
                                  R"({"name": "Wall", "position": [0, 1, 14], "scale": [12, 2, 1],
                                      "components": [{"type": "BoxCollider"}]}, {"name": "Help")");
  ASSERT_TRUE(world.LoadText(yard)) << world.loader().lastError();
  const InputSnapshot gas =
      caryard::Phone({Touch{1, caryard::Middle(world, "CarControls/Gas"), {}, TouchPhase::Stationary}});
  auto& sound = world.Get<collisionSound>("Car");
  float hardest = 0;
  std::size_t crashes = 0;
  for (int frame = 0; frame < 240; ++frame) {
    world.Run(1, gas);
    hardest = std::max(hardest, sound.impactSpeed);
    crashes = std::max(crashes, sound.colAudio->oneShotsPlaying());
  }
  EXPECT_GT(hardest, sound.middleDamage);
  EXPECT_GE(crashes, 1u);
  EXPECT_LT(world.Object("Car").transform().position().z, 14) << "the wall held";
}

}  // namespace
}  // namespace haul::testing
