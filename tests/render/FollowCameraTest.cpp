// The follow camera: in place behind its target from the start, easing after a turn and a
// climb rather than snapping, and settling behind and above the target, looking at it.
#include <gtest/gtest.h>

#include <cmath>

#include "haul/render/FollowCamera.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

TEST(FollowCameraTest, StartsBehindEasesAfterATurnAndSettlesLookingAtTheTarget) {
  TestWorld world;
  ASSERT_TRUE(world.LoadText(R"({"objects": [
    {"name": "Truck", "position": [3, 1, 4]},
    {"name": "Eye", "position": [50, 50, 50], "components": [{"type": "FollowCamera", "target": "Truck", "distance": 12, "height": 5.5}]}
  ]})"))
      << world.loader().lastError();
  world.Run(1);
  Transform& eye = world.Object("Eye").transform();
  Transform& truck = world.Object("Truck").transform();
  EXPECT_NEAR(glm::distance(eye.position(), Vec3(3, 6.5f, -8)), 0, 1e-3) << "behind the truck at once";

  // The truck turns to face +x and climbs 2 m.
  truck.localRotation = EulerDegrees(Vec3(0, 90, 0));
  truck.localPosition = Vec3(3, 3, 4);
  world.Run(1);
  const Vec3 early = eye.position();
  EXPECT_GT(early.z, -8.5f);
  EXPECT_LT(early.z, -2.0f) << "the heading eases, it does not snap";
  EXPECT_LT(early.y, 8.0f) << "the height eases";
  world.Run(600);
  EXPECT_NEAR(glm::distance(eye.position(), Vec3(3 - 12, 8.5f, 4)), 0, 1e-2);
  const Vec3 toTruck = glm::normalize(truck.position() - eye.position());
  EXPECT_NEAR(glm::dot(eye.forward(), toTruck), 1, 1e-4) << "looking at the truck";
  EXPECT_NEAR((eye.rotation() * Vec3(1, 0, 0)).y, 0, 1e-4) << "level, not rolled";
}

}  // namespace
}  // namespace haul::testing
