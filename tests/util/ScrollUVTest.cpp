// A picture sliding across its surface on game time.
#include <gtest/gtest.h>

#include "haul/physics/PhysicsWorld.h"
#include "haul/physics/RaycastHit.h"
#include "haul/render/MeshRenderer.h"
#include "haul/render/RuntimeMesh.h"
#include "support/TestWorld.h"
#include "util/ScrollUV.h"

namespace {

using haul::Vec2;
using haul::Vec3;
using haul::testing::TestWorld;

TEST(ScrollUV, SlidesByTheGameTimeAndStandsStillWhilePaused) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(R"({"objects": [
    {"name": "Poster", "components": [{"type": "MeshRenderer", "mesh": "quad"}, {"type": "ScrollUV"}]},
    {"name": "Strip", "components": [{"type": "RuntimeMesh"}, {"type": "ScrollUV", "scrollSpeed_X": -0.25, "scrollSpeed_Y": 0}]}
  ]})"))
      << w.loader().lastError();
  w.Run(16, 0.25f);
  EXPECT_EQ(w.Get<haul::MeshRenderer>("Poster").material().offset, Vec2(2, 2)) << "4 s at the defaults";
  EXPECT_EQ(w.Get<haul::RuntimeMesh>("Strip").material.offset, Vec2(-1, 0));
  w.engine().SetTimeScale(0);
  w.Run(40, 0.25f);
  EXPECT_EQ(w.Get<haul::MeshRenderer>("Poster").material().offset, Vec2(2, 2));
  w.engine().SetTimeScale(1);
  w.Run(2, 0.25f);
  EXPECT_EQ(w.Get<haul::MeshRenderer>("Poster").material().offset, Vec2(2.25f, 2.25f))
      << "on from where it stood";
}

TEST(ScrollUV, WithoutAMeshItSaysSo) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(R"({"objects": [{"name": "Bare", "components": [{"type": "ScrollUV"}]}]})"));
  w.Run(2);
  EXPECT_TRUE(w.log().Contains("ScrollUV on \"Bare\": its object has no mesh"));
}

// The trackside hoarding: its poster runs leftwards, a picture every 25 s, and the board
// and its posts stop a car from the road side at the poster's face.
TEST(ScrollUV, TheHoardingsPosterRunsAndTheBoardIsSolid) {
  TestWorld w;
  ASSERT_TRUE(
      w.LoadText(R"({"objects": [{"prefab": "Hoarding", "name": "Hoarding", "position": [0, 0, 10]}]})"))
      << w.loader().lastError();
  const haul::Material& poster = w.Get<haul::MeshRenderer>("Hoarding/Poster").material();
  ASSERT_TRUE(poster.texture) << "the poster's picture";
  EXPECT_EQ(poster.texture->name, "HoardingPoster");
  w.Run(20, 0.25f);
  EXPECT_NEAR(poster.offset.x, 0.2f, 1e-5f);
  EXPECT_EQ(poster.offset.y, 0);
  w.physics().Sync();
  // The posts low down, the board across its face.
  for (const Vec2 at :
       {Vec2(-2.6f, 0.5f), Vec2(2.6f, 0.5f), Vec2(0, 2.2f), Vec2(-2, 1.3f), Vec2(2.8f, 3.1f)}) {
    haul::RaycastHit hit;
    ASSERT_TRUE(w.physics().Raycast(Vec3(at.x, at.y, 0), Vec3(0, 0, 1), 20, hit)) << at.x << ", " << at.y;
    EXPECT_NEAR(hit.point.z, 10.0f, 0.05f) << at.x << ", " << at.y;
  }
}

}  // namespace
