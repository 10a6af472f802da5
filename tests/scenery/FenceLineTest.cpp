// Fences keep the rig in: every segment of a line, the closing one too, is solid over its
// whole length and height, a truck driven into one at full speed (or thrown at it faster than
// it can go) stays on its side, the line's points come back in world x/z for the level
// checker, and bad fields are refused where they are written.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "haul/core/Engine.h"
#include "haul/input/InputSnapshot.h"
#include "haul/physics/Collider.h"
#include "haul/physics/PhysicsWorld.h"
#include "haul/physics/RigidBody.h"
#include "scenery/FenceLine.h"
#include "support/TestWorld.h"

namespace {

using haul::Vec2;
using haul::Vec3;
using haul::testing::TestWorld;

std::string Scene(const std::string& fence, const std::string& place = R"("position": [0, 0, 0])") {
  return R"({"objects": [{"name": "Pen", )" + place + R"(, "components": [{"type": "FenceLine", )" + fence +
         "}]}]}";
}

TEST(FenceLine, EverySegmentIsSolidOverItsWholeLengthAndHeight) {
  struct Case {
    const char* style;
    float height;
  };
  for (const Case c : {Case{"fence", 1.2f}, Case{"wall", 2.0f}, Case{"hedge", 1.4f}}) {
    SCOPED_TRACE(c.style);
    TestWorld w;
    // A pentagon with a sharp corner, turned and moved: the closing side from the last point
    // back to the first must be there too.
    ASSERT_TRUE(w.LoadText(Scene(R"("points": [[0, 0], [20, 0], [24, 15], [10, 24], [-3, 12]], "style": ")" +
                                     std::string(c.style) + "\"",
                                 R"("position": [40, 0, -7], "rotation": [0, 30, 0])")))
        << w.loader().lastError();
    const auto& line = w.Get<FenceLine>("Pen");
    EXPECT_FLOAT_EQ(line.BuiltHeight(), c.height);
    const std::vector<Vec2> polygon = line.WorldPolygon();
    ASSERT_EQ(polygon.size(), 5u);
    const haul::Transform& t = w.Object("Pen").transform();
    const Vec3 first = t.TransformPoint(Vec3(0, 0, 0)), third = t.TransformPoint(Vec3(24, 0, 15));
    EXPECT_NEAR(polygon[0].x, first.x, 1e-4f);
    EXPECT_NEAR(polygon[0].y, first.z, 1e-4f);
    EXPECT_NEAR(polygon[2].x, third.x, 1e-4f);
    EXPECT_NEAR(polygon[2].y, third.z, 1e-4f);

    w.physics().Sync();
    Vec2 centre(0);
    for (const Vec2 p : polygon) centre += p / 5.0f;
    // From inside the pen straight at points all along each side, ends included, low and
    // high: every ray meets a solid part named "Fence" before it reaches the line.
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
      for (float s = 0; s <= 1.0001f; s += 0.05f)
        for (const float y : {0.05f, c.height * 0.5f, c.height - 0.05f}) {
          const Vec2 target = glm::mix(a, b, s);
          const Vec3 from(centre.x, y, centre.y);
          const Vec3 to(target.x, y, target.y);
          haul::RaycastHit hit;
          ASSERT_TRUE(w.physics().Raycast(from, to - from, glm::distance(from, to) + 0.01f, hit))
              << "side " << i << " at " << s << ", " << y << " m up";
          EXPECT_EQ(hit.collider->object().name(), "Fence");
        }
      // Nothing above it.
      const Vec2 mid = glm::mix(a, b, 0.5f);
      haul::RaycastHit hit;
      const Vec3 over(centre.x, c.height + 0.1f, centre.y);
      EXPECT_FALSE(w.physics().Raycast(over, Vec3(mid.x, c.height + 0.1f, mid.y) - over, 100, hit))
          << "side " << i;
    }
  }
}

TEST(FenceLine, ATruckDrivenIntoItAtFullSpeedStaysOnItsSide) {
  struct Case {
    const char* what;
    float thrownAt;  // m/s along +z once near the fence; 0 drives it there on the accelerator
  };
  for (const Case c :
       {Case{"on the accelerator", 0}, Case{"thrown at 15 m/s", 15}, Case{"thrown at 25 m/s", 25}}) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    w.Load("level_0");
    w.Object("Crates").SetActive(false);
    // Across the truck's way 40 m ahead, as a level's boundary would be.
    haul::SceneObject* pen = w.engine().CreateObject("Boundary");
    auto* line = pen->AddComponent<FenceLine>();
    line->points = {{-15, 40}, {15, 40}};
    line->closed = false;
    line->Build();

    auto& body = w.Get<haul::RigidBody>("Truck");
    haul::InputSnapshot gas;
    gas.keysHeld[static_cast<std::size_t>(haul::Key::W)] = true;
    float fastest = 0, furthest = 0;
    bool thrown = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
      const Vec3 at = w.Object("Truck").transform().position();
      if (c.thrownAt > 0 && !thrown && at.z > 30) {
        body.velocity = Vec3(0, 0, c.thrownAt);
        thrown = true;
      }
      w.Run(1, gas);
      fastest = std::max(fastest, body.velocity.z);
      furthest = std::max(furthest, w.Object("Truck").transform().position().z);
      // The truck's front bumper reaches 3.2 m ahead of its middle.
      ASSERT_LT(w.Object("Truck").transform().position().z + 3.2f, 40.0f)
          << "through the fence at frame " << frame;
    }
    // Against the collider's face (0.275 m this side of the line), the truck's middle is 3.2 m
    // further back.
    EXPECT_GT(furthest, 36.0f) << "it reached the fence";
    EXPECT_LT(w.Object("Truck").transform().position().z, 37.0f);
    if (c.thrownAt == 0) {
      EXPECT_GT(fastest, 5.0f) << "at full speed";
    }
  }
}

TEST(FenceLine, BadFieldsAreRefusedWhereTheyAreWritten) {
  struct Case {
    const char* what;
    std::string fence;
    std::string error;
  };
  const std::string at = "test.json: /objects/0/components/0";
  const Case cases[] = {
      {"no points", R"("style": "wall")",
       at + ": field \"points\" of FenceLine on \"Pen\": required, and not set"},
      {"one point", R"("points": [[0, 0]], "closed": false)", "a line needs at least 2 points, got 1"},
      {"a closed line of two", R"("points": [[0, 0], [0, 9]])",
       "a closed line needs at least 3 points, got 2"},
      {"the first point again at the end of three", R"("points": [[0, 0], [0, 9], [0, 0]])",
       "a closed line needs at least 3 points, got 2"},
      {"the same point twice", R"("points": [[0, 0], [9, 0], [9, 0], [0, 9]])",
       "points 1 and 2 are the same point"},
      {"an unknown style", R"("points": [[0, 0], [9, 0], [0, 9]], "style": "picket")",
       "no value \"picket\" in this enumeration"},
      {"too low to keep anything in", R"("points": [[0, 0], [9, 0], [0, 9]], "height": 0.2)",
       at + "/height: field \"height\" of FenceLine on \"Pen\": a line lower than 0.5 m keeps nothing in"},
      {"below the ground", R"("points": [[0, 0], [9, 0], [0, 9]], "height": -1)",
       "-1 is out of range [0, 20]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    EXPECT_FALSE(w.LoadText(Scene(c.fence)));
    EXPECT_NE(w.loader().lastError().find(c.error), std::string::npos) << w.loader().lastError();
  }
  TestWorld w;
  EXPECT_TRUE(w.LoadText(Scene(R"("points": [[0, 0], [9, 0], [0, 9], [0, 0]])")))
      << "a loop may repeat its first point";
  EXPECT_EQ(w.Get<FenceLine>("Pen").WorldPolygon().size(), 3u);
}

}  // namespace
