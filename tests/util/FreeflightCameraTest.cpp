// The desktop's free-flight camera: the mouse turns it while the right button is held, the
// movement keys fly it.
#include <gtest/gtest.h>

#include "haul/physics/RigidBody.h"
#include "support/TestWorld.h"
#include "util/FreeflightCamera.h"

namespace {

using haul::Vec3;
using haul::testing::TestWorld;

// Feeds hand-made input snapshots to a camera alone in a scene and reads back its transform and
// its accumulated pitch, rotY. A snapshot is reused and altered between runs, so whatever a test
// set earlier stays in force until it is changed. The turning tests set no movement input, and the
// flying test leaves the right button up until its last step.
class FreeFlight : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.LoadText(R"({"objects": [{"name": "Eye", "components": [{"type": "FreeflightCamera"}]}]})"))
        << w.loader().lastError();
  }
  haul::Transform& eye() { return w.Object("Eye").transform(); }
  FreeflightCamera& cam() { return w.Get<FreeflightCamera>("Eye"); }
  TestWorld w;
};

TEST_F(FreeFlight, PitchStopsShortOfStraightUpOrDownHoweverFarTheMouseGoes) {
  haul::InputSnapshot in;
  in.rightMouseHeld = true;
  in.mouseY = 3;  // 15 degrees a frame
  w.Run(5, in);
  EXPECT_FLOAT_EQ(cam().rotY, 75);
  EXPECT_NEAR(eye().eulerAngles().x, -75, 0.01f) << "up is a negative turn about x";
  // Unclamped, 105 frames of 15 degrees would come to 1575.
  w.Run(100, in);
  EXPECT_FLOAT_EQ(cam().rotY, 89.5f);
  EXPECT_NEAR(eye().eulerAngles().x, -89.5f, 0.01f);
  // One frame of this asks for -5000 degrees, so the lower limit has to hold within a single step
  // too.
  in.mouseY = -1000;
  w.Run(1, in);
  EXPECT_FLOAT_EQ(cam().rotY, -89.5f);
  EXPECT_NEAR(eye().eulerAngles().x, 89.5f, 0.01f);
}

TEST_F(FreeFlight, TheMouseTurnsItOnlyWhileTheRightButtonIsHeld) {
  haul::InputSnapshot in;
  in.mouseX = 2;
  in.mouseY = 1;
  w.Run(10, in);
  EXPECT_EQ(cam().rotY, 0);
  EXPECT_EQ(eye().localRotation, haul::Quat(1, 0, 0, 0));
  in.rightMouseHeld = true;
  w.Run(3, in);
  // Three frames at 5 degrees a unit: 2 × 5 × 3 = 30 of yaw and 1 × 5 × 3 = 15 of pitch. The ten
  // frames before must have stored nothing, or both would be larger.
  EXPECT_NEAR(eye().eulerAngles().y, 30, 0.01f) << "yaw adds up from the current heading";
  EXPECT_NEAR(eye().eulerAngles().x, -15, 0.01f);
}

TEST_F(FreeFlight, TheKeysFlyItAlongItsViewFasterWithShift) {
  haul::InputSnapshot in;
  in.vertical = 1;
  w.Run(1, in, 0.1f);
  EXPECT_NEAR(glm::distance(eye().position(), Vec3(0, 0, 1)), 0, 1e-5f) << "forward at 10 a second";
  eye().localPosition = Vec3(0);
  // The heading can be set directly because, with the right button up, the camera leaves its
  // rotation alone.
  eye().localRotation = haul::EulerDegrees(Vec3(0, 90, 0));  // facing +x
  in.vertical = 0.5f;
  in.horizontal = -1;
  in.keysHeld[static_cast<std::size_t>(haul::Key::LeftShift)] = true;
  w.Run(1, in, 0.1f);
  // Half ahead and fully left at 50 a second: 2.5 along +x, 5 along +z (left of +x).
  EXPECT_NEAR(eye().position().x, 2.5f, 1e-4f);
  EXPECT_NEAR(eye().position().z, 5.0f, 1e-4f);
  EXPECT_NEAR(eye().position().y, 0.0f, 1e-4f);

  // The movement axes and Shift are still set from the step above, so the platform alone must keep
  // the camera in place.
  in.platform = haul::Platform::Android;  // no keys or mouse on a phone
  in.rightMouseHeld = true;
  in.mouseX = 5;
  const Vec3 before = eye().position();
  w.Run(5, in, 0.1f);
  EXPECT_EQ(eye().position(), before);
}

TEST(FreeFlightBody, ARigidBodyOnItsObjectKeepsItsRotation) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(R"({"objects": [{"name": "Eye", "components": [
    {"type": "RigidBody", "useGravity": false}, {"type": "SphereCollider"}, {"type": "FreeflightCamera"}]}]})"))
      << w.loader().lastError();
  w.Run(1);
  // The scene leaves freezeRotation unset, and one frame is enough for the camera to have turned
  // it on.
  EXPECT_TRUE(w.Get<haul::RigidBody>("Eye").freezeRotation);
}

}  // namespace
