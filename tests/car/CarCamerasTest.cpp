// The car's cameras: the chase camera (the way the car goes, its speed's view and distance,
// stopping short of walls, a car at rest) and the switch between the three cameras by touch
// and by key, with the driver's hands only in the cabin's.
#include <gtest/gtest.h>

#include "car/cameracontrol.h"
#include "car/carCamera.h"
#include "haul/audio/AudioListener.h"
#include "haul/physics/RigidBody.h"
#include "haul/render/Camera.h"
#include "tests/car/CarYard.h"

namespace haul::testing {
namespace {

// A body gliding along +x with a part 2 to 3 m behind its middle, a chase camera on it that
// sees through layer 8 (the body's), and a wall that can stand behind it.
constexpr const char* kGlide = R"({"objects": [
  {"name": "Sled", "layer": 8, "components": [{"type": "RigidBody", "useGravity": false, "drag": 0},
    {"type": "BoxCollider", "center": [-2.5, 0, 0], "size": [1, 3, 4]}]},
  {"name": "Wall", "position": [-5, 0, 0], "scale": [1, 8, 8], "components": [{"type": "BoxCollider"}]},
  {"name": "Chase", "components": [{"type": "Camera"}, {"type": "carCamera", "target": "Sled", "height": 1,
    "ignoreLayers": 256}]}
]})";

TEST(CarCamera, ViewAndDistanceFollowTheSpeed) {
  EXPECT_FLOAT_EQ(carCamera::FieldOfViewAt(30), 57.5f);
  EXPECT_FLOAT_EQ(carCamera::DistanceAt(30), 7.0f);
  EXPECT_FLOAT_EQ(carCamera::FieldOfViewAt(0), 40 + 35 * 0.05f) << "never less than a twentieth";
  EXPECT_FLOAT_EQ(carCamera::FieldOfViewAt(200), 75);
  EXPECT_FLOAT_EQ(carCamera::DistanceAt(200), 6.5f);
}

TEST(CarCamera, AtRestFromTheStartItSitsAtTheLookPoint) {
  TestWorld world;
  ASSERT_TRUE(world.LoadText(Edited(kGlide, R"("position": [-5, 0, 0])", R"("position": [-50, 0, 0])")));
  world.Object("Sled").transform().localPosition = Vec3(3, 0, 2);
  world.Run(5);
  EXPECT_EQ(world.Get<carCamera>("Chase").currentVelocity, Vec3(0));
  EXPECT_LT(glm::length(world.Object("Chase").transform().position() - Vec3(3, 1, 2)), 1e-4f);
  EXPECT_EQ(world.Get<carCamera>("Chase").raycastLayers, ~256);
}

TEST(CarCamera, AtThirtyMetresASecondItHangsSevenMetresBehindTheWayTheCarGoes) {
  TestWorld world;
  ASSERT_TRUE(world.LoadText(Edited(kGlide, R"("position": [-5, 0, 0])", R"("position": [-500, 0, 0])")));
  auto& body = world.Get<RigidBody>("Sled");
  body.velocity = Vec3(30, 0, 0);
  world.Run(240);  // the way it goes, eased in over four seconds
  const Vec3 look = world.Object("Sled").transform().position() + Vec3(0, 1, 0);
  const Transform& cam = world.Object("Chase").transform();
  EXPECT_NEAR(world.Get<Camera>("Chase").fieldOfView, 57.5f, 1e-3f);
  EXPECT_LT(glm::length(cam.position() - (look - Vec3(7, 0, 0))), 0.05f)
      << "behind, level with the look point";
  EXPECT_GT(glm::dot(cam.forward(), Vec3(1, 0, 0)), 0.9999f) << "looking at it";
  EXPECT_EQ(world.Get<carCamera>("Chase").velocityDamping, 3);
  // Stopped, it keeps the last direction.
  body.velocity = Vec3(0);
  world.Run(30);
  EXPECT_EQ(world.Get<carCamera>("Chase").velocityDamping, 0);
  EXPECT_GT(glm::dot(world.Get<carCamera>("Chase").currentVelocity, Vec3(1, 0, 0)), 0.999f);
}

TEST(CarCamera, ItStopsShortOfAWallButSeesThroughItsOwnCar) {
  TestWorld world;
  ASSERT_TRUE(world.LoadText(kGlide));
  world.Get<carCamera>("Chase").prevVelocity = Vec3(1, 0, 0);
  world.Run(3);
  // The wall's face is 4.5 m behind the look point: the camera stops there, not 7.5 m back.
  EXPECT_NEAR(world.Object("Chase").transform().position().x, -4.5f, 1e-3f);
  // Its own car's layer taken off the ignored ones, the car's own part stops the ray first.
  world.Get<carCamera>("Chase").ignoreLayers = 0;
  world.Get<carCamera>("Chase").raycastLayers = ~0;
  world.Run(3);
  EXPECT_NEAR(world.Object("Chase").transform().position().x, -2, 1e-3f);
}

class CameraSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    caryard::Load(world);
    world.Run(1, caryard::Phone({}));
  }
  cameracontrol& control() { return world.Get<cameracontrol>("CarControls/CameraButton"); }
  // Which camera is on, and with it only its listener; -1 when that is not so.
  int Shown() {
    int on = -1;
    for (std::size_t i = 0; i < control().cam.size(); ++i) {
      const Camera* c = control().cam[i];
      const bool listening = c->object().GetComponent<AudioListener>()->enabled();
      if (c->enabled() != listening) return -1;
      if (c->enabled()) {
        if (on != -1) return -1;
        on = static_cast<int>(i);
      }
    }
    return on;
  }
  bool HandsShown() { return world.Object("Car/Hands").activeSelf(); }
  TestWorld world;
};

TEST_F(CameraSwitchTest, ATouchGoesRoundEveryCameraWithTheHandsOnlyInTheCabin) {
  const Vec2 button = caryard::Middle(world, "CarControls/CameraButton");
  EXPECT_EQ(Shown(), 0);
  EXPECT_FALSE(HandsShown());
  const int expected[] = {1, 2, 0, 1};
  for (int next : expected) {
    world.Run(1, caryard::Phone({Touch{1, button, {}, TouchPhase::Began}}));
    EXPECT_EQ(control().ix, next);
    EXPECT_EQ(Shown(), next);
    EXPECT_EQ(HandsShown(), next == 1) << next;
    EXPECT_FLOAT_EQ(world.Get<ScreenPicture>("CarControls/CameraButton").color.a, 0.35f);
    world.Run(1, caryard::Phone({Touch{1, button, {}, TouchPhase::Ended}}));
    EXPECT_FLOAT_EQ(world.Get<ScreenPicture>("CarControls/CameraButton").color.a, 0.42f);
  }
  world.Run(1, caryard::Phone({Touch{2, button + Vec2(0, -300), {}, TouchPhase::Began}}));
  EXPECT_EQ(control().ix, 1) << "a touch elsewhere";
}

TEST_F(CameraSwitchTest, TheKeyGoesOnButNeverBackToTheFirstCamera) {
  InputSnapshot c;
  c.keysDown[static_cast<std::size_t>(Key::C)] = true;
  c.keysHeld[static_cast<std::size_t>(Key::C)] = true;
  const InputSnapshot none;
  const int expected[] = {1, 2, 1, 2, 1};
  for (int next : expected) {
    world.Run(1, c);
    world.Run(3, none);
    EXPECT_EQ(control().ix, next);
    EXPECT_EQ(Shown(), next);
    EXPECT_EQ(HandsShown(), next == 1);
  }
  InputSnapshot held;
  held.keysHeld[static_cast<std::size_t>(Key::C)] = true;
  world.Run(10, held);
  EXPECT_EQ(control().ix, 1) << "held, it switched once";
  // A touch on the button does nothing on a desktop.
  InputSnapshot touch;
  touch.touches = {Touch{1, caryard::Middle(world, "CarControls/CameraButton"), {}, TouchPhase::Began}};
  world.Run(1, touch);
  EXPECT_EQ(control().ix, 1);
}

}  // namespace
}  // namespace haul::testing
