// The waypoint chain and the fly-through that follows it.
#include <gtest/gtest.h>

#include <vector>

#include "haul/render/DebugLineSource.h"
#include "support/TestWorld.h"
#include "util/FlyCam.h"
#include "util/WaypointCam.h"

namespace {

using haul::Vec3;
using haul::testing::TestWorld;

// A chain of four far ahead (the root, a child with a child of its own, another child) and a
// fly-through at the origin facing +z.
constexpr const char* kRoute = R"({"objects": [
  {"name": "Eye", "components": [{"type": "FlyCam", "moveSpeed": 10, "rotateSpeed": 1, "magnitudeMax": 3}]},
  {"name": "Route", "position": [0, 0, 100], "components": [{"type": "WaypointCam", "WaypointsColor": [0, 0, 1, 1]}],
   "children": [
     {"name": "A", "position": [0, 0, 10], "children": [{"name": "A1", "position": [10, 0, 0]}]},
     {"name": "B", "position": [-10, 0, 0]}]}
]})";

TEST(FlyThrough, TheChainIsTheObjectThenItsHierarchyInOrder) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(kRoute)) << w.loader().lastError();
  const std::vector<haul::Transform*> expected = {
      &w.Object("Route").transform(), &w.Object("Route/A").transform(), &w.Object("Route/A/A1").transform(),
      &w.Object("Route/B").transform()};
  EXPECT_EQ(WaypointCam::waypoints, expected);
  EXPECT_EQ(w.Get<WaypointCam>("Route").WaypointsColor, (haul::Color{0, 0, 1, 1}));
  EXPECT_TRUE(w.Get<WaypointCam>("Route").draw);
}

TEST(FlyThrough, TurnsTowardsItsWaypointByTheFrameAndFliesAlongItsNewHeading) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(kRoute)) << w.loader().lastError();
  haul::Transform& eye = w.Object("Eye").transform();
  w.Run(1, 0.1f);
  EXPECT_NEAR(eye.position().z, 1.0f, 1e-4f) << "straight ahead: 10 units a second for 0.1 s";
  EXPECT_EQ(w.Get<FlyCam>("Eye").currentWaypoint, 0);

  // A waypoint off to the right: a tenth of the turn in a tenth of a second, then the move.
  w.Object("Route").transform().localPosition = Vec3(100, 0, 1);
  eye.localPosition = Vec3(0, 0, 1);
  w.Run(1, 0.1f);
  EXPECT_NEAR(eye.eulerAngles().y, 9.0f, 0.05f);
  EXPECT_NEAR(glm::distance(eye.position(), Vec3(0, 0, 1)), 1.0f, 1e-4f);
  EXPECT_GT(eye.position().x, 0.15f);

  w.engine().SetTimeScale(0);
  const Vec3 before = eye.position();
  w.Run(30, 0.1f);
  EXPECT_EQ(eye.position(), before) << "paused";
}

// A backdrop that only drifts for show holds still where a software rasteriser draws it, if
// it asks to, and flies on where the frames are drawn by a GPU or not at all.
TEST(FlyThrough, OneThatAsksHoldsStillWhileASoftwareRasteriserDraws) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(kRoute)) << w.loader().lastError();
  haul::Transform& eye = w.Object("Eye").transform();
  FlyCam& fly = w.Get<FlyCam>("Eye");
  w.engine().SetDrawsInSoftware(true);
  w.Run(5, 0.1f);
  EXPECT_GT(eye.position().z, 4.0f) << "it was not asked to hold";
  fly.holdWhenDrawnInSoftware = true;
  const Vec3 held = eye.position();
  w.Run(5, 0.1f);
  EXPECT_EQ(eye.position(), held);
  w.engine().SetDrawsInSoftware(false);
  w.Run(5, 0.1f);
  EXPECT_GT(eye.position().z, held.z + 4.0f) << "drawn by a GPU: it flies";
}

TEST(FlyThrough, AReachedWaypointPassesOnInTheSameFrameAndTheLastLeadsBackToTheFirst) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(kRoute)) << w.loader().lastError();
  FlyCam& fly = w.Get<FlyCam>("Eye");
  haul::Transform& eye = w.Object("Eye").transform();
  eye.localPosition = Vec3(0, 0, 98);  // 2 units from the root, within 3
  w.Run(1, 0.01f);
  EXPECT_EQ(fly.currentWaypoint, 1);
  fly.currentWaypoint = 3;
  eye.localPosition = Vec3(-9, 0, 100);  // beside B, the last
  w.Run(1, 0.01f);
  EXPECT_EQ(fly.currentWaypoint, 0);
  fly.currentWaypoint = 7;  // beyond the chain: it starts over
  eye.localPosition = Vec3(0, 0, 0);
  w.Run(1, 0.01f);
  EXPECT_EQ(fly.currentWaypoint, 0);
}

TEST(FlyThrough, WithASingleWaypointItKeepsHeadingForIt) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(R"({"objects": [
    {"name": "Eye", "components": [{"type": "FlyCam", "moveSpeed": 4, "rotateSpeed": 2, "magnitudeMax": 1}]},
    {"name": "Post", "position": [6, 0, 8], "components": [{"type": "WaypointCam"}]}]})"));
  haul::Transform& eye = w.Object("Eye").transform();
  float nearest = 1e9f, farthestLater = 0;
  for (int i = 0; i < 1200; ++i) {
    w.Run(1);
    const float d = glm::distance(eye.position(), Vec3(6, 0, 8));
    nearest = std::min(nearest, d);
    if (i > 600) farthestLater = std::max(farthestLater, d);
    ASSERT_EQ(w.Get<FlyCam>("Eye").currentWaypoint, 0);
  }
  EXPECT_LT(nearest, 1.0f) << "it reached the waypoint";
  EXPECT_LT(farthestLater, 6.0f) << "and circles back to it, never flying off";
}

TEST(FlyThrough, AWaypointThatGoesLeavesTheChainAndANewSceneEmptiesIt) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(kRoute)) << w.loader().lastError();
  FlyCam& fly = w.Get<FlyCam>("Eye");
  fly.currentWaypoint = 3;
  w.engine().Destroy(&w.Object("Route/B"));
  EXPECT_EQ(WaypointCam::waypoints.size(), 3u);
  w.engine().Destroy(&w.Object("Route/A"));
  EXPECT_EQ(WaypointCam::waypoints, std::vector<haul::Transform*>{&w.Object("Route").transform()});
  w.Run(2);
  EXPECT_EQ(fly.currentWaypoint, 0) << "the index follows the shorter chain";

  ASSERT_TRUE(w.LoadText(R"({"objects": [{"name": "Eye", "components": [{"type": "FlyCam"}]}]})"));
  EXPECT_TRUE(WaypointCam::waypoints.empty());
  w.Run(5);
  EXPECT_EQ(w.Object("Eye").transform().position(), Vec3(0)) << "no chain: it stays";
}

TEST(FlyThrough, TheTuningViewDrawsEachWaypointWhileDrawIsOn) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(kRoute)) << w.loader().lastError();
  std::vector<haul::WorldLine> lines;
  haul::CollectDebugLines(w.engine(), lines);
  ASSERT_FALSE(lines.empty());
  for (const auto& l : lines) EXPECT_EQ(l.color, (haul::Color{0, 0, 1, 1}));
  // Every waypoint has lines as far as 6 units from it, and none reach further.
  for (const Vec3 at : {Vec3(0, 0, 100), Vec3(0, 0, 110), Vec3(10, 0, 110), Vec3(-10, 0, 100)}) {
    float farthest = 0;
    for (const auto& l : lines)
      if (glm::distance(l.from, at) <= 6.01f) farthest = std::max(farthest, glm::distance(l.from, at));
    EXPECT_NEAR(farthest, 6.0f, 0.01f);
  }
  w.Get<WaypointCam>("Route").draw = false;
  lines.clear();
  haul::CollectDebugLines(w.engine(), lines);
  EXPECT_TRUE(lines.empty());
}

}  // namespace

namespace {

// The entry page's camera flies round the yard, the truck on its turntable always in the
// left half of the view, clear of the menu's buttons on the right, at the distance the page
// was laid out for.
TEST(FlyThroughEntryPage, CirclesTheTruckKeepingItInViewLeftOfTheButtons) {
  TestWorld w;
  w.Load("girissayfasieng");
  const haul::Transform& eye = w.Object("Main Camera Rig/Main Camera").transform();
  const Vec3 truck = w.Object("Turntable").transform().position();
  float turned = 0;
  Vec3 last = eye.position() - truck;
  for (int i = 0; i < 70 * 4; ++i) {  // a lap and some, in quarter seconds
    w.Run(15);
    const Vec3 to = truck - eye.position();
    const float distance = glm::length(Vec3(to.x, 0, to.z));
    ASSERT_GT(distance, 11.0f) << i;
    ASSERT_LT(distance, 12.3f) << i;
    // Degrees from the view's middle to the truck, positive to the left.
    const Vec3 f = eye.forward(), r = eye.right();
    const float left = glm::degrees(std::atan2(-glm::dot(to, r), glm::dot(to, f)));
    ASSERT_GT(left, 10.0f) << i;
    ASSERT_LT(left, 22.0f) << i;
    const Vec3 now = eye.position() - truck;
    turned += glm::degrees(std::atan2(last.x * now.z - last.z * now.x, last.x * now.x + last.z * now.z));
    last = now;
  }
  EXPECT_GT(std::abs(turned), 360.0f) << "it went all the way round";
}

}  // namespace
