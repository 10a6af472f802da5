// Traffic vehicles: the per-frame rule along the waypoints, the stop markers, a car running
// into the truck, the pause, and the waypoints in the wireframe view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "haul/physics/RigidBody.h"
#include "haul/render/DebugLineSource.h"
#include "haul/render/ScreenText.h"
#include "level/k_LevelManager.h"
#include "level/takip.h"
#include "support/TestWorld.h"

namespace {

using haul::Vec3;
using haul::testing::TestWorld;

constexpr float kFrame = 1.0f / 60;

// std::to_string writes six decimals, so 8.01f goes into the scene as 8.010000; anything much
// finer than a millionth would be lost.
std::string Num(float f) {
  return std::to_string(f);
}

// A car at the origin facing +z (or `yaw` degrees round), following two waypoints.
std::string Loop(Vec3 a, Vec3 b, int sayac = 0, float yaw = 0) {
  auto at = [](Vec3 p) { return "[" + Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + "]"; };
  // The order of the children is the order of the waypoints: sayac 0 heads for A and 1 for B.
  return R"({"objects": [
    {"name": "Loop", "components": [{"type": "waypointManager"}], "children": [
      {"name": "A", "position": )" +
         at(a) + R"(}, {"name": "B", "position": )" + at(b) + R"(}]},
    {"name": "Car", "rotation": [0, )" +
         Num(yaw) + R"(, 0], "components": [{"type": "takip", "spawnPoints": "Loop", "sayac": )" +
         std::to_string(sayac) + "}]}]}";
}

TEST(TakipTest, GoesOnToTheNextWaypointOnceItIsEightUnitsAwayOrLess) {
  struct Case {
    const char* what;
    Vec3 a, b;
    int sayac;  // before the frame
    int after;  // after it
    float mesafe;
  };
  // In the third case the car heads for B, 3 away, and the count after 1 wraps to 0. Every
  // waypoint lies on +z, the way the car already faces, so no turn takes anything from the step
  // along z, whichever one is the target.
  const Case cases[] = {
      {"exactly 8 away", Vec3(0, 0, 8), Vec3(0, 0, 40), 0, 1, 8},
      {"8.01 away", Vec3(0, 0, 8.01f), Vec3(0, 0, 40), 0, 0, 8.01f},
      {"after the last, the first", Vec3(0, 0, 40), Vec3(0, 0, 3), 1, 0, 3},
  };
  for (const Case& c : cases) {
    TestWorld w;
    ASSERT_TRUE(w.LoadText(Loop(c.a, c.b, c.sayac))) << w.loader().lastError();
    w.Run(1, kFrame);
    const auto& car = w.Get<takip>("Car");
    EXPECT_EQ(car.sayac, c.after) << c.what;
    EXPECT_FLOAT_EQ(car.mesafe, c.mesafe) << c.what << ": measured before the move";
    EXPECT_NEAR(w.Object("Car").transform().position().z, 1 / 2.8f, 1e-6f) << c.what << ": 1 / hizii a frame";
  }
}

TEST(TakipTest, TurnsFivePercentOfTheWayToTheWaypointsHeadingThenMovesAlongItsOwn) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(Loop(Vec3(0, 0, 40), Vec3(0, 0, -40), 0, 90))) << w.loader().lastError();
  w.Run(1, kFrame);
  const haul::Transform& car = w.Object("Car").transform();
  // The waypoint lies at heading 0 and the car starts at 90, so one frame takes off 4.5 degrees
  // and leaves 85.5. It is 40 away, too far for the car to switch to the next.
  EXPECT_NEAR(car.eulerAngles().y, 90 - 0.05f * 90, 1e-3f);
  // The forward used here is the one after the turn. Moving first and turning afterwards would end
  // about 0.028 to the side, far outside the tolerance.
  EXPECT_NEAR(glm::distance(car.position(), car.forward() / 2.8f), 0, 1e-6f);
}

TEST(TakipTest, WithoutWaypointsItStandsStillAndSaysSoOnce) {
  // Two ways to have no waypoints: an object without children, and no object at all.
  for (const char* spawnPoints : {R"("Loop")", "null"}) {
    TestWorld w;
    ASSERT_TRUE(w.LoadText(std::string(R"({"objects": [{"name": "Loop"},
      {"name": "Car", "position": [1, 0, 2], "components": [{"type": "takip", "spawnPoints": )") +
                           spawnPoints + "}]}]}"))
        << w.loader().lastError();
    // Many frames, so that a message repeated each frame would be counted 120 times and not once.
    w.Run(120, kFrame);
    EXPECT_EQ(w.Object("Car").transform().position(), Vec3(1, 0, 2)) << spawnPoints;
    const auto& lines = w.log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                              return l.find("takip on \"Car\": no waypoints to follow; it stands still") !=
                                     std::string::npos;
                            }),
              1)
        << spawnPoints;
  }
}

TEST(TakipTest, TheWireframeViewShowsTwoGreenSpheresAtEveryTransformOfTheLoop) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(Loop(Vec3(0, 0, 20), Vec3(5, 0, 40)))) << w.loader().lastError();
  std::vector<haul::WorldLine> lines;
  haul::CollectDebugLines(w.engine(), lines);
  // One sphere drawn on its own gives the number of lines per sphere, so the expected count holds
  // however finely spheres are divided.
  std::vector<haul::WorldLine> one;
  haul::AddWireSphere(one, Vec3(0), 1, haul::Color{0, 1, 0, 1});
  ASSERT_EQ(lines.size(), 3 * 2 * one.size()) << "the loop itself and its two waypoints";
  const Vec3 centres[] = {Vec3(0), Vec3(0, 0, 20), Vec3(5, 0, 40)};
  for (const haul::WorldLine& l : lines) {
    EXPECT_EQ(l.color, (haul::Color{0, 1, 0, 1}));
    bool onASphere = false;
    for (const Vec3& c : centres)
      for (float r : {1.0f, 0.5f}) onASphere |= std::abs(glm::distance(l.from, c) - r) < 1e-4f;
    EXPECT_TRUE(onASphere);
  }
}

// A traffic car driving along +z towards a stop marker 12 m ahead.
std::string ToTheMarker(const std::string& marker) {
  // The ground's top is at y = 0. The first waypoint is 150 m off, so the car is still far from
  // the 8 units that would change its target when it meets the marker.
  return R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Road", "children": [{"name": "Far", "position": [0, 0, 150]}, {"name": "Back", "position": [0, 0, -150]}]},
    {"prefab": "TrafficCar", "name": "Car",
     "overrides": {"": {"takip": {"spawnPoints": "Road"}}}},
    )" + marker +
         "]}";
}

TEST(TrafficTest, AStopMarkerStopsTheCarForGood) {
  struct Case {
    const char* what;
    std::string marker;
  };
  const Case cases[] = {
      {"the shipped marker, a trigger across the lane",
       R"({"prefab": "StopMarker", "position": [0, 0, 12]})"},
      {"a solid block named after it",
       R"({"name": "durdur", "position": [0, 0.5, 12], "components": [
          {"type": "RigidBody", "mass": 200}, {"type": "BoxCollider", "size": [3, 1, 1]}]})"},
  };
  for (const Case& c : cases) {
    TestWorld w;
    ASSERT_TRUE(w.LoadText(ToTheMarker(c.marker))) << w.loader().lastError();
    auto& car = w.Get<takip>("Car");
    // Stops at the first frame with dur set, so the position checked below is the one where the
    // car met the marker; the limit keeps a missed marker from looping on.
    for (int frame = 0; frame < 120 && !car.dur; ++frame) w.Run(1, kFrame);
    EXPECT_TRUE(car.dur) << c.what;
    EXPECT_FALSE(car.enabled()) << c.what << ": durdur switched its takip off";
    haul::Transform& t = w.Object("Car").transform();
    // The position is the car's middle. With the front 2.2 ahead, as Gap() takes it, touching the
    // block's near face at 11.5 puts the car at about 9.3, inside the 3.5 allowed.
    EXPECT_NEAR(t.position().z, 12, 3.5f) << c.what << ": stopped at the marker";
    // Pushed back, it stays put.
    t.SetPosition(Vec3(0, 0, -20));
    car.SetEnabled(true);  // even with takip on again, dur holds it
    // At -20 the car is well clear of the marker, so a new contact cannot be what holds it; only
    // dur is left to do so.
    w.Run(60, kFrame);
    EXPECT_EQ(t.position(), Vec3(0, 0, -20)) << c.what;
  }
}

// The practice yard with the truck parked across the traffic loop's near straight.
class TruckOnTheLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Load("level_0");
    haul::Transform& truck = w.Object("Truck").transform();
    // Gap() repeats this 62, so the two must change together. The quarter turn lays the truck's
    // length along x, with its side towards the oncoming car.
    truck.SetPosition(Vec3(-39, 0, 62));
    truck.SetRotation(haul::EulerDegrees({0, 90, 0}));
  }
  // Metres from the car's front to the side of the truck's chassis, while the car is on the
  // straight.
  float Gap() { return 62 - 0.45f - (Car().z + 2.2f); }
  // Gap() measures along z alone and means nothing elsewhere on the loop, so loops that wait for a
  // distance test this first.
  bool OnTheStraight() { return Car().x > -41 && Car().z > 40; }
  Vec3 Car() { return w.Object("TrafficCar").transform().position(); }
  const std::string& Result() { return w.Get<haul::ScreenText>("GUIResults/ResultLabel").text; }
  TestWorld w;
};

TEST_F(TruckOnTheLoop, ACarThatHitsTheTruckEndsTheLevelByTheTrucksRule) {
  // gameEnded is static and must be false once SetUp has loaded the scene, or this loop ends
  // before the car has moved. The limit is 15 seconds.
  for (int frame = 0; frame < 900 && !k_LevelManager::gameEnded; ++frame) w.Run(1, kFrame);
  ASSERT_TRUE(k_LevelManager::gameEnded);
  EXPECT_EQ(Result(), "Oh no, you have crashed !!");
  // Together with the gap, this shows that the level ended where the car met the truck and not
  // through some other crash.
  EXPECT_TRUE(OnTheStraight());
  EXPECT_NEAR(Gap(), 0, 1) << "at the truck";
}

TEST_F(TruckOnTheLoop, WhilePausedTheCarStandsStillSoItCannotRunIntoThePausedTruck) {
  // Up the straight to 4 m short of the truck.
  for (int frame = 0; frame < 900 && !(OnTheStraight() && Gap() <= 4); ++frame) w.Run(1, kFrame);
  ASSERT_LE(Gap(), 4);
  // The car covers about 0.25 m a frame, so the first frame at 4 m or less must still leave more
  // than 3. A larger jump would spoil the sums below.
  ASSERT_GT(Gap(), 3);
  const Vec3 before = Car();
  // The car moves a fixed distance each frame, not a speed times the seconds passed, so a time
  // scale of 0 does not hold it by itself: takip has to stand still during a pause.
  w.engine().SetTimeScale(0);
  w.Run(24, kFrame);  // long enough to drive 6 m, into the truck
  EXPECT_EQ(Car(), before);
  w.engine().SetTimeScale(1);
  w.Run(2, kFrame);
  EXPECT_FALSE(k_LevelManager::gameEnded) << "resuming does not end the level: " << Result();
  // Two frames at about 0.25 m use up 0.5 of the more than 3 m left, so the gap stays above 2.5
  // unless the car caught up on the paused frames.
  EXPECT_GT(Gap(), 2.5f);
}

}  // namespace
