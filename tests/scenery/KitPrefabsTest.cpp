// The level kit's prefabs keep the rules the levels are built on: the goal bay wins when the
// trailer's deck enters its far part, each forbidden zone ends the level when the deck
// touches its footprint (scaled with the instance), a load dropped on a ramp or hill is lost
// as on the ground, and the loading bay's back wall is solid.
#include <gtest/gtest.h>

#include <string>

#include "haul/physics/Collider.h"
#include "haul/physics/PhysicsWorld.h"
#include "haul/physics/RaycastHit.h"
#include "haul/render/ScreenText.h"
#include "level/k_LevelManager.h"
#include "support/TestWorld.h"

namespace {

using haul::Vec3;
using haul::testing::TestWorld;

// A manager with its result label, the ground, one kit prefab placed as a level places it,
// and something dropped from just above the ground: the trailer's deck (a body named
// "BoxCollider" of its size) or a load.
std::string Bench(const std::string& placement, const std::string& dropAt, bool load = false) {
  const std::string body = load ? R"({"name": "yuk", "position": )" + dropAt + R"(, "components": [
               {"type": "RigidBody", "mass": 300}, {"type": "k_yeredustu", "levelManager": "LevelManager"}],
               "children": [{"name": "Acoplado", "scale": [1.2, 1.2, 1.2], "components": [{"type": "BoxCollider"}]}]})"
                                : R"({"name": "BoxCollider", "position": )" + dropAt + R"(, "components": [
               {"type": "RigidBody", "mass": 500}, {"type": "BoxCollider", "size": [2.5, 0.2, 5]}]})";
  return R"({"objects": [
    {"name": "LevelManager", "tag": "LevelManager", "components": [
      {"type": "k_LevelManager", "resultLabel": "Label", "GUIResults": "Results",
       "GUIButtonNextLevel": "Results/Next", "time": 90}]},
    {"name": "Label", "components": [{"type": "ScreenText"}]},
    {"name": "Results", "active": false, "children": [{"name": "Next"}]},
    {"name": "Terrain", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    )" + placement +
         ",\n    " + body + "\n  ]}";
}

std::string Zone(const std::string& prefab, const std::string& place = "") {
  return R"({"prefab": ")" + prefab + R"(", "name": "yasak", "position": [10, 0, 20])" + place +
         R"(, "overrides": {"": {"yasak": {"levelManager": "LevelManager"}}}})";
}

std::string Goal(const std::string& place) {
  return R"({"prefab": "GoalBay", "name": "GoalBay", )" + place +
         R"(, "overrides": {"Goal": {"finish": {"levelManager": "LevelManager"}}}})";
}

// Loads the bench, lets the body fall and settle; returns the result label ("" while the
// level goes on).
std::string Outcome(const std::string& scene) {
  TestWorld w;
  EXPECT_TRUE(w.LoadText(scene, "level_5")) << w.loader().lastError();
  w.Run(90);
  return k_LevelManager::gameEnded ? w.Get<haul::ScreenText>("Label").text : std::string();
}

TEST(KitPrefabs, EachForbiddenZoneEndsTheLevelOverItsFootprintAndNoFurther) {
  struct Case {
    const char* what;
    std::string place;  // extra placement keys
    const char* dropAt;
    bool crashes;
  };
  // The zone is centred on (10, 20), 4 m across x and 10 m along z; the deck is 2.5 x 5.
  const Case cases[] = {
      {"in the middle", "", "[10, 0.4, 20]", true},
      {"just over a long side", "", "[13.05, 0.4, 20]", true},
      {"clear of a long side", "", "[13.55, 0.4, 20]", false},
      {"just over an end", "", "[10, 0.4, 27.3]", true},
      {"clear of an end", "", "[10, 0.4, 27.8]", false},
      {"over a long side of one scaled twice as wide", R"(, "scale": [2, 1, 1])", "[15.05, 0.4, 20]", true},
      {"clear of an end of one turned across", R"(, "rotation": [0, 90, 0])", "[10, 0.4, 24.8]", false},
      {"over an end of one turned across", R"(, "rotation": [0, 90, 0])", "[16.0, 0.4, 20]", true},
  };
  for (const char* prefab : {"FlowerBed", "WetConcrete", "GrassVerge"})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << prefab << ", " << c.what);
      EXPECT_EQ(Outcome(Bench(Zone(prefab, c.place), c.dropAt)), c.crashes ? "Crashed !" : "");
    }
}

TEST(KitPrefabs, TheGoalBayWinsOnceTheDeckIsInItsFarPart) {
  struct Case {
    const char* what;
    std::string place;
    const char* dropAt;
    bool wins;
  };
  const Case cases[] = {
      {"the deck at the far end", R"("position": [0, 0, 50])", "[0, 0.4, 55]", true},
      {"the deck just past the middle", R"("position": [0, 0, 50])", "[0, 0.4, 50.5]", true},
      {"the deck only at the entry", R"("position": [0, 0, 50])", "[0, 0.4, 44]", false},
      {"beside the bay", R"("position": [0, 0, 50])", "[5, 0.4, 55]", false},
      {"a bay turned round, the deck at its far end", R"("position": [0, 0, 50], "rotation": [0, 180, 0])",
       "[0, 0.4, 45]", true},
      {"a bay turned round, the deck at its entry", R"("position": [0, 0, 50], "rotation": [0, 180, 0])",
       "[0, 0.4, 56]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Outcome(Bench(Goal(c.place), c.dropAt)), c.wins ? "Mukemmel!" : "");
  }
}

TEST(KitPrefabs, ALoadDroppedOnARampOrHillIsLostAndTheirSlopesRiseTenPerCent) {
  for (const char* prefab : {"Ramp", "Hill"}) {
    SCOPED_TRACE(prefab);
    const std::string place =
        std::string(R"({"prefab": ")") + prefab + R"(", "name": "Slope", "position": [0, 0, 0]})";
    // Over the top of the ramp, and the middle of the hill's flat.
    const char* over = std::string(prefab) == "Ramp" ? "[0, 3.2, 19]" : "[0, 3.2, 25]";
    EXPECT_EQ(Outcome(Bench(place, over, true)), "Yuk Kamyondan Dustu !!");

    TestWorld w;
    ASSERT_TRUE(w.LoadText(Bench(place, "[60, 1, 0]"))) << w.loader().lastError();
    w.physics().Sync();
    const auto heightAt = [&](float x, float z) {
      haul::RaycastHit hit;
      EXPECT_TRUE(w.physics().Raycast(Vec3(x, 10, z), Vec3(0, -1, 0), 20, hit));
      EXPECT_EQ(hit.collider->object().name(), "Terrain") << "at " << z;
      return hit.point.y;
    };
    for (const float x : {-3.3f, 0.0f, 3.3f}) {
      EXPECT_NEAR(heightAt(x, 0.5f), 0.05f, 0.03f);
      EXPECT_NEAR(heightAt(x, 10), 1.0f, 0.03f);
      EXPECT_NEAR(heightAt(x, 19.5f), 1.95f, 0.03f);
      if (std::string(prefab) == "Hill") {
        EXPECT_NEAR(heightAt(x, 25), 2.0f, 0.01f);
        EXPECT_NEAR(heightAt(x, 40), 1.0f, 0.03f);
        EXPECT_NEAR(heightAt(x, 49.5f), 0.05f, 0.03f);
      }
    }
  }
}

TEST(KitPrefabs, TheLoadingBaysBackWallIsSolid) {
  TestWorld w;
  ASSERT_TRUE(
      w.LoadText(Bench(R"({"prefab": "LoadingBay", "name": "Dock", "position": [0, 0, 0]})", "[60, 1, 0]")))
      << w.loader().lastError();
  w.physics().Sync();
  for (const float x : {-1.9f, 0.0f, 1.9f})
    for (const float y : {0.3f, 2.0f, 3.8f}) {
      haul::RaycastHit hit;
      ASSERT_TRUE(w.physics().Raycast(Vec3(x, y, -7), Vec3(0, 0, 1), 20, hit)) << x << ", " << y;
      EXPECT_LT(hit.point.z, 7.3f);
      EXPECT_GT(hit.point.z, 6.5f);
    }
}

}  // namespace
