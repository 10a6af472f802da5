// The follow camera: in place behind its target from the start, easing after a turn and a
// climb rather than snapping, and settling behind and above the target, looking at it. With
// a second object to frame, a truck and its trailer: both and where they are heading stay in
// the middle of the picture, going forwards, backwards or standing, on a wide and a narrow
// screen; the view eases when the trailer starts or stops counting; a trailer that does not
// count changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "haul/physics/ConfigurableJoint.h"
#include "haul/physics/RigidBody.h"
#include "haul/render/Camera.h"
#include "haul/render/DrawnBounds.h"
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

// A truck 6 m long with its origin 3 m from the front and a trailer 8.5 m long hanging 1.6 m
// behind that origin, both facing +z; "Eye" frames the two, "Plain" follows the truck alone.
constexpr const char* kRig = R"({"objects": [
  {"name": "Truck", "children": [
    {"name": "Body", "position": [0, 1.6, 0], "scale": [2.5, 3.2, 6], "components": [{"type": "MeshRenderer"}]}]},
  {"name": "Trailer", "position": [0, 0, -1.6], "children": [
    {"name": "Bed", "position": [0, 1.4, -4.25], "scale": [2.5, 2.8, 8.5], "components": [{"type": "MeshRenderer"}]}]},
  {"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 60},
    {"type": "FollowCamera", "target": "Truck", "distance": 16, "height": 6.5, "alsoFrame": "Trailer",
     "alsoFrameReach": 5, "alsoFrameRise": 3.5, "lookAhead": 1.5}]},
  {"name": "Plain", "components": [{"type": "Camera", "fieldOfView": 60},
    {"type": "FollowCamera", "target": "Truck", "distance": 16, "height": 6.5}]}
]})";

class FramingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(world.LoadText(kRig)) << world.loader().lastError(); }

  Transform& truck() { return world.Object("Truck").transform(); }
  Transform& trailer() { return world.Object("Trailer").transform(); }
  Transform& eye() { return world.Object("Eye").transform(); }

  // Moves truck and trailer together along +z at `speed` for `frames` frames.
  void Drive(float speed, int frames) {
    for (int n = 0; n < frames; ++n) {
      truck().localPosition.z += speed * kDt;
      trailer().localPosition.z += speed * kDt;
      world.Run(1, kDt);
    }
  }
  // Where `camera` shows a point, from -1 to 1 across and up the picture; z its depth.
  Vec3 OnPicture(const char* camera, Vec3 p) {
    const Vec3 s =
        world.Get<Camera>(camera).WorldToScreenPoint(p, world.input.screenWidth, world.input.screenHeight);
    return Vec3(s.x / float(world.input.screenWidth) * 2 - 1, s.y / float(world.input.screenHeight) * 2 - 1,
                s.z);
  }
  bool InMiddle(const char* camera, Vec3 p) {
    const Vec3 at = OnPicture(camera, p);
    // The framing's shares of the picture, 0.55 across and 0.7 up, and a hair for the easing.
    return at.z > 0 && std::abs(at.x) <= 0.56f && std::abs(at.y) <= 0.71f;
  }
  std::array<Vec3, 8> Corners(const char* object) {
    return DrawnBounds::Of(world.Object(object)).WorldCorners(world.Object(object).transform());
  }

  static constexpr float kDt = 1.0f / 60;
  TestWorld world;
};

struct Towing {
  const char* what;
  float speed;  // m/s along +z; negative: reversing
  int screenWidth, screenHeight;
};

TEST_F(FramingTest, TruckTrailerAndWhereTheyAreHeadingStayInTheMiddleOfThePicture) {
  const Towing cases[] = {
      {"towing forwards", 6, 1280, 720},  {"towing forwards", 6, 800, 480},
      {"reversing", -3, 1280, 720},       {"reversing", -3, 800, 480},
      {"standing hitched", 0, 1280, 720}, {"standing hitched", 0, 800, 480},
  };
  for (const Towing& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(c.screenWidth) + "x" +
                 std::to_string(c.screenHeight));
    SetUp();
    world.input.screenWidth = c.screenWidth;
    world.input.screenHeight = c.screenHeight;
    Drive(c.speed, 480);
    const Vec3 ahead(0, 0, c.speed * 1.5f);
    for (const Vec3& p : Corners("Truck")) EXPECT_TRUE(InMiddle("Eye", p)) << "the truck";
    for (const Vec3& p : Corners("Trailer")) {
      EXPECT_TRUE(InMiddle("Eye", p)) << "the trailer";
      EXPECT_TRUE(InMiddle("Eye", p + ahead)) << "where the trailer is going";
    }
    EXPECT_TRUE(InMiddle("Eye", truck().position() + ahead)) << "where the truck is going";
    // Framing only ever stands further back than the plain view of the truck.
    EXPECT_GE(glm::distance(eye().position(), truck().position()), std::hypot(16.0f, 6.5f + 3.5f) - 0.01f);
    EXPECT_NEAR((eye().rotation() * Vec3(1, 0, 0)).y, 0, 1e-4) << "level, not rolled";
    if (c.speed < 0) {
      EXPECT_FALSE(InMiddle("Plain", Corners("Trailer")[0] + ahead))
          << "the truck's own view does not show where the trailer's rear goes";
    }
  }
}

TEST_F(FramingTest, TheViewEasesWhenTheTrailerStartsAndStopsCounting) {
  // Left 30 m away the trailer does not count; brought behind the truck in one frame (as a
  // hitch makes it count at once) and sent away again, the view swings over without a jump.
  trailer().localPosition = Vec3(0, 0, -30);
  Drive(0, 300);
  EXPECT_FLOAT_EQ(world.Get<FollowCamera>("Eye").alsoFrameWeight(), 0);
  for (Vec3 at : {Vec3(0, 0, -1.6f), Vec3(0, 0, -30)}) {
    trailer().localPosition = at;
    const Vec3 from = eye().position();
    float fastest = 0;
    Vec3 last = from;
    Quat lastTurn = eye().rotation();
    for (int n = 0; n < 480; ++n) {
      world.Run(1, kDt);
      fastest = std::max(fastest, glm::distance(last, eye().position()));
      EXPECT_LT(glm::degrees(glm::angle(glm::inverse(lastTurn) * eye().rotation())), 1.0f) << "frame " << n;
      last = eye().position();
      lastTurn = eye().rotation();
    }
    EXPECT_GT(glm::distance(from, eye().position()), 3) << "the view moved over";
    EXPECT_LT(fastest, 0.25f) << "metres in one frame";
  }
  EXPECT_LT(glm::distance(eye().position(), world.Object("Plain").transform().position()), 0.01f)
      << "back to the plain view of the truck";
}

TEST_F(FramingTest, AJointedTrailerCountsAtAnyDistanceAndAFreeOneByItsReach) {
  // The trailer counts in full within 5 m, fades out by 7.5 m, and counts wherever it is
  // while a joint holds it to the truck.
  world.Object("Truck").AddComponent<RigidBody>();
  world.Object("Trailer").AddComponent<RigidBody>();
  auto* joint = world.Object("Trailer").AddComponent<ConfigurableJoint>();
  const FollowCamera& eyeCamera = world.Get<FollowCamera>("Eye");
  const struct {
    float behind;
    bool joined;
    float weight;
  } cases[] = {{1.6f, false, 1}, {5, false, 1},  {6.25f, false, 0.5f},
               {7.5f, false, 0}, {30, false, 0}, {30, true, 1}};
  for (const auto& c : cases) {
    trailer().localPosition = Vec3(0, 0, -c.behind);
    joint->connectedBody = c.joined ? world.Object("Truck").GetComponent<RigidBody>() : nullptr;
    EXPECT_NEAR(eyeCamera.alsoFrameWeight(), c.weight, 1e-5) << c.behind << " m behind, joined " << c.joined;
  }
  joint->SetEnabled(false);
  EXPECT_FLOAT_EQ(eyeCamera.alsoFrameWeight(), 0) << "a disabled joint holds nothing";
}

TEST_F(FramingTest, ATrailerThatDoesNotCountChangesNothing) {
  // Far away, or near but hidden: without a look ahead the framing camera moves exactly as
  // the plain one through a start, a turn and a climb.
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "far away");
    SetUp();
    world.Get<FollowCamera>("Eye").lookAhead = 0;
    world.Get<FollowCamera>("Eye").alsoFrameRise = 0;
    if (hidden)
      world.Object("Trailer").SetActive(false);
    else
      trailer().localPosition = Vec3(40, 0, 0);
    for (int n = 0; n < 240; ++n) {
      if (n == 60) truck().localRotation = EulerDegrees(Vec3(0, 90, 0));
      if (n == 120) truck().localPosition = Vec3(0, 3, 5);
      world.Run(1, kDt);
      const Transform& plain = world.Object("Plain").transform();
      ASSERT_LT(glm::distance(eye().position(), plain.position()), 1e-4) << "frame " << n;
      ASSERT_LT(glm::distance(eye().forward(), plain.forward()), 1e-5) << "frame " << n;
    }
  }
}

}  // namespace
}  // namespace haul::testing
