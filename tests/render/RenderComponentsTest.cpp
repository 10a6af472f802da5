// The drawing components as plain data, with no window: materials as scene files write them,
// particles that live on game time, run-time meshes that say when they do not fit together,
// world texts that keep to their widest line.
#include <gtest/gtest.h>

#include "haul/render/MeshRenderer.h"
#include "haul/render/ParticleEmitter.h"
#include "haul/render/RuntimeMesh.h"
#include "haul/render/WorldText.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

TEST(Material, ReadsTheSceneFormAndTintsTwiceLikeParticleMaterials) {
  TestWorld world;
  ASSERT_TRUE(world.LoadText(
      R"({"objects": [{"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "sphere",
      "materials": [{"color": [1, 0.5, 0.25, 1], "colors": {"_TintColor": [0.5, 0.5, 0.5, 0.25]}, "unlit": true,
                     "tiling": [4, 2], "offset": [0.25, -1]},
                    [0.1, 0.2, 0.3]]}]}]})"))
      << world.loader().lastError();
  const auto& r = world.Get<MeshRenderer>("Crate");
  EXPECT_EQ(r.mesh, PrimitiveShape::Sphere);
  ASSERT_EQ(r.materials.size(), 2u);
  const Material& m = r.materials[0];
  EXPECT_TRUE(m.unlit);
  EXPECT_EQ(m.tiling, Vec2(4, 2));
  EXPECT_EQ(m.offset, Vec2(0.25f, -1));
  EXPECT_EQ(r.materials[1].offset, Vec2(0, 0));
  EXPECT_EQ(m.GetColor("_Color"), (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(m.GetColor("_TintColor"), (Color{0.5f, 0.5f, 0.5f, 0.25f}));
  // Grey 0.5 tints nothing; alpha 0.25 counts as 0.5, so the surface is see-through.
  EXPECT_EQ(m.EffectiveColor(), (Color{1, 0.5f, 0.25f, 0.5f}));
  EXPECT_TRUE(m.transparent());
  EXPECT_EQ(r.materials[1].color, (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_FALSE(r.materials[1].transparent());

  Material code;
  code.SetColor("_Color", Color{0, 1, 0, 1});
  code.SetColor("_Glow", Color{1, 1, 0, 1});
  EXPECT_EQ(code.color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(code.GetColor("_Glow"), (Color{1, 1, 0, 1}));
  EXPECT_EQ(code.GetColor("_Missing"), Color{});

  EXPECT_FALSE(world.LoadText(R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer",
      "materials": [{"colour": [1, 0, 0]}]}]}]})"));
  EXPECT_NE(world.loader().lastError().find("unknown material key \"colour\""), std::string::npos)
      << world.loader().lastError();
}

TEST(ParticleEmitter, EmitsAtItsRateOnGameTimeAndStandsStillWhilePaused) {
  TestWorld world;
  ASSERT_TRUE(
      world.LoadText(R"({"objects": [{"name": "Exhaust", "position": [0, 1, 0], "rotation": [-90, 0, 0],
      "components": [{"type": "ParticleEmitter", "rate": 30, "lifetime": 0.5, "startSpeed": 2, "spread": 0,
                      "acceleration": [0, 0, 0], "startSize": 0.2, "endSize": 1}]}]})"))
      << world.loader().lastError();
  auto& smoke = world.Get<ParticleEmitter>("Exhaust");
  world.Run(15);  // a quarter of a second: a puff every other frame
  ASSERT_EQ(smoke.particles().size(), 7u);
  for (const Particle& p : smoke.particles()) {
    // Straight up the emitter's forward (turned to +y) at 2 m/s, for as long as each has lived.
    EXPECT_NEAR(p.position.x, 0, 1e-4);
    EXPECT_NEAR(p.position.y, 1 + 2 * p.age, 1e-3);
    EXPECT_NEAR(smoke.SizeAt(p), 0.2f + 0.8f * p.age / 0.5f, 1e-4);
  }
  world.Run(30);  // the first ones have gone; half a second's worth remain
  EXPECT_EQ(smoke.particles().size(), 15u);

  const std::vector<Particle> before = smoke.particles();
  world.engine().SetTimeScale(0);
  world.Run(20);
  ASSERT_EQ(smoke.particles().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(smoke.particles()[i].position, before[i].position);
  world.engine().SetTimeScale(1);

  smoke.emitting = false;
  world.Run(40);
  EXPECT_TRUE(smoke.particles().empty()) << "no new puffs, and the old ones lived out";
  smoke.Emit(3);
  EXPECT_EQ(smoke.particles().size(), 3u);
}

TEST(RuntimeMesh, CountsChangesAndSaysWhenItsListsDoNotFit) {
  RuntimeMesh mesh;
  const auto v0 = mesh.version();
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  mesh.SetTriangles({0, 2, 1});
  EXPECT_GT(mesh.version(), v0);
  EXPECT_TRUE(mesh.Valid());
  const auto v1 = mesh.version();
  mesh.mutableVertices()[1].y = 0.5f;
  mesh.MarkDirty();
  EXPECT_GT(mesh.version(), v1);

  struct Case {
    const char* what;
    std::vector<std::uint32_t> triangles;
    std::size_t uvs;
  };
  const Case bad[] = {{"an index past the vertices", {0, 1, 3}, 0},
                      {"half a triangle", {0, 1}, 0},
                      {"texture coordinates for some vertices only", {0, 1, 2}, 2}};
  for (const Case& c : bad) {
    mesh.SetTriangles(c.triangles);
    mesh.SetUVs(std::vector<Vec2>(c.uvs));
    EXPECT_FALSE(mesh.Valid()) << c.what;
  }
  mesh.Clear();
  EXPECT_TRUE(mesh.Valid()) << "an empty mesh fits, and draws nothing";
}

TEST(WorldText, ALineLongerThanItsWidestIsDrawnSmallerInItsOwnShape) {
  WorldText t;
  t.fontSize = 48;
  t.characterSize = 0.006f;  // a 48-pixel line stands 0.288 m
  struct Case {
    float maxWidth;
    int glyphPixels, linePixels;
    float metresPerPixel;
  };
  const Case cases[] = {
      {0, 48, 1000, 0.006f},      // no limit
      {2.2f, 48, 300, 0.006f},    // 1.8 m: fits
      {2.2f, 48, 500, 0.0044f},   // 3 m: down to 2.2 m, glyphs shrinking alike both ways
      {2.2f, 96, 1000, 0.0022f},  // glyphs drawn at twice the size: the same 2.2 m
      {2.2f, 48, 0, 0.006f},      // nothing to draw
  };
  for (const Case& c : cases) {
    t.maxWidth = c.maxWidth;
    EXPECT_FLOAT_EQ(t.MetresPerPixel(c.glyphPixels, c.linePixels), c.metresPerPixel)
        << c.maxWidth << " " << c.glyphPixels << " " << c.linePixels;
  }

  TestWorld world;
  EXPECT_FALSE(world.LoadText(R"({"objects": [{"name": "Panel", "components": [{"type": "WorldText",
      "maxWidth": -1}]}]})"));
  EXPECT_NE(world.loader().lastError().find("maxWidth"), std::string::npos) << world.loader().lastError();
}

}  // namespace
}  // namespace haul::testing
