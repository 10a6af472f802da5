// A picture sliding across its surface on game time.
#include <gtest/gtest.h>

#include "haul/render/MeshRenderer.h"
#include "haul/render/RuntimeMesh.h"
#include "support/TestWorld.h"
#include "util/ScrollUV.h"

namespace {

using haul::Vec2;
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

}  // namespace
