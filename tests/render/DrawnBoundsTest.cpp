// The box around what an object draws: every active, enabled mesh below it with its own size
// and placement, in the object's axes; nothing drawn leaves the box empty at the origin.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace haul::testing
