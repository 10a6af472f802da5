// The box around what an object draws: every active, enabled mesh below it with its own size
// and placement, in the object's axes; nothing drawn leaves the box empty at the origin.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "haul/render/DrawnBounds.h"
#include "haul/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

void ExpectNear(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(glm::distance(got, want), 0, 1e-4)
      << what << ": (" << got.x << ", " << got.y << ", " << got.z << ")";
}

TEST(DrawnBoundsTest, CoversEveryDrawnMeshBelowTheObjectInItsOwnAxes) {
  TestWorld world;
  ASSERT_TRUE(world.LoadText(R"({"objects": [
    {"name": "Rig", "position": [100, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [
      {"name": "Bed", "position": [0, 1, -4], "scale": [2.5, 0.2, 8], "components": [{"type": "MeshRenderer"}]},
      {"name": "Frame", "position": [0, 0.5, 0], "children": [
        {"name": "Post", "position": [1, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]}]},
      {"name": "Mark", "active": false, "position": [0, 0, 30], "components": [{"type": "MeshRenderer"}]},
      {"name": "Flag", "position": [0, 0, -30], "components": [{"type": "MeshRenderer", "mesh": "quad"}]}
    ]},
    {"name": "Empty", "position": [5, 5, 5], "children": [{"name": "Child"}]}
  ]})"))
      << world.loader().lastError();
  world.Get<MeshRenderer>("Rig/Flag").SetEnabled(false);

  const DrawnBounds rig = DrawnBounds::Of(world.Object("Rig"));
  ASSERT_FALSE(rig.empty);
  // The bed spans x ±1.25, y 0.9..1.1, z -8..0; the post (a cylinder 2 high, 1 across) at
  // (1, 0.5, 0) spans x 0.5..1.5, y -0.5..1.5, z ±0.5. The hidden mark and flag do not count,
  // nor the rig's own placement and scale.
  ExpectNear(rig.min, Vec3(-1.25f, -0.5f, -8), "min");
  ExpectNear(rig.max, Vec3(1.5f, 1.5f, 0.5f), "max");
  // In the world the rig's scale and turn apply: its local +z points along world +x.
  const auto corners = rig.WorldCorners(world.Object("Rig").transform());
  ExpectNear(corners[0], Vec3(100 - 16, -1, 2.5f), "the corner at min");
  ExpectNear(corners[7], Vec3(100 + 1, 3, -3), "the corner at max");

  const DrawnBounds empty = DrawnBounds::Of(world.Object("Empty"));
  EXPECT_TRUE(empty.empty);
  for (const Vec3& c : empty.WorldCorners(world.Object("Empty").transform()))
    ExpectNear(c, Vec3(5), "origin");
}

// Kept between frames, the box is what a fresh one would be, to the bit, after each change.
TEST(DrawnBoundsTest, AKeptBoxIsTheFreshBoxAfterEveryChange) {
  TestWorld world;
  ASSERT_TRUE(world.LoadText(R"({"objects": [
    {"name": "Rig", "children": [
      {"name": "Bed", "position": [0, 1, -4], "scale": [2.5, 0.2, 8], "components": [{"type": "MeshRenderer"}]},
      {"name": "Axle", "position": [0, 0.5, 2], "children": [
        {"name": "Wheel", "position": [1, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]}]}
    ]}
  ]})"))
      << world.loader().lastError();
  SceneObject& rig = world.Object("Rig");
  SceneObject& axle = world.Object("Rig/Axle");
  MeshRenderer& wheel = world.Get<MeshRenderer>("Rig/Axle/Wheel");
  DrawnBoundsCache kept;
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"as loaded", [] {}},
      {"the axle turned", [&] { axle.transform().localRotation = glm::angleAxis(0.3f, Vec3(1, 0, 0)); }},
      {"the wheel moved down", [&] { world.Object("Rig/Axle/Wheel").transform().localPosition.y = -3; }},
      {"the rig itself moved", [&] { rig.transform().localPosition = Vec3(50, 0, 0); }},
      {"the wheel a box now", [&] { wheel.mesh = PrimitiveShape::Box; }},
      {"the wheel's renderer off", [&] { wheel.SetEnabled(false); }},
      {"and on", [&] { wheel.SetEnabled(true); }},
      {"the axle off", [&] { axle.SetActive(false); }},
      {"and on", [&] { axle.SetActive(true); }},
      {"a mast added",
       [&] {
         SceneObject* mast = world.engine().CreateObject("Mast", &rig);
         mast->transform().localPosition = Vec3(0, 9, 0);
         mast->AddComponent<MeshRenderer>();
       }},
      {"the bed destroyed", [&] { world.engine().Destroy(&world.Object("Rig/Bed")); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    const DrawnBounds fresh = DrawnBounds::Of(rig), again = kept.Of(rig);
    EXPECT_EQ(again.empty, fresh.empty);
    EXPECT_EQ(std::memcmp(&again.min, &fresh.min, sizeof fresh.min), 0);
    EXPECT_EQ(std::memcmp(&again.max, &fresh.max, sizeof fresh.max), 0);
  }
  EXPECT_NEAR(kept.Of(rig).max.y, 9.5f, 1e-5f) << "the mast counts";
}

}  // namespace
}  // namespace haul::testing
