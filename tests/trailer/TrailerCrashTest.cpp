// The trailer's crash rule: a body dropped onto a slab whose name is the case. Only the
// ground and the trailer's own things are harmless; the terrain is not.
#include <gtest/gtest.h>

#include <string>

#include "haul/audio/AudioSource.h"
#include "haul/render/ScreenText.h"
#include "level/k_LevelManager.h"
#include "support/TestWorld.h"
#include "trailer/k_Trailer.h"

namespace {

using haul::testing::TestWorld;

// The slab is one metre thick and centred at -0.5, so its top lies at height 0 and the trailer
// above falls onto it. The trailer's scene reference names Decoy, which has no tag and no label,
// so a crash text in Label also shows that the tagged manager was the one told. The slab name is
// pasted into the JSON as it stands, so it may hold no quote or backslash.
std::string Bench(const std::string& slab) {
  return R"({"objects": [
    {"name": "LevelManager", "tag": "LevelManager", "components": [
      {"type": "k_LevelManager", "resultLabel": "Label", "time": 90}]},
    {"name": "Decoy", "components": [{"type": "k_LevelManager", "time": 90}]},
    {"name": "Label", "components": [{"type": "ScreenText"}]},
    {"name": ")" +
         slab + R"(", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"name": "Trailer", "position": [0, 1, 0], "components": [
      {"type": "RigidBody", "mass": 100}, {"type": "BoxCollider"}, {"type": "AudioSource"},
      {"type": "k_Trailer", "levelManager": "Decoy", "CrashSound": "crash"}]}
  ]})";
}

TEST(TrailerCrashTest, EverythingButTheGroundAndTheTrailersOwnThingsEndsTheLevel) {
  struct Case {
    const char* slab;
    bool crash;
  };
  for (const Case& c : {Case{"road", true}, Case{"Terrain", true}, Case{"BoxCollider", true},
                        Case{"Ground", false}, Case{"Acoplado", false}}) {
    // gameEnded is static and outlives a world. The harmless names come after the crashing ones,
    // so they also check that a new world starts with it cleared.
    TestWorld w;
    ASSERT_TRUE(w.LoadText(Bench(c.slab))) << w.loader().lastError();
    w.Run(60);  // a fall of half a metre, then resting
    EXPECT_EQ(k_LevelManager::gameEnded, c.crash) << c.slab;
    EXPECT_EQ(w.Get<haul::ScreenText>("Label").text, c.crash ? "Oh no, you have crashed!" : "") << c.slab;
    EXPECT_EQ(w.Get<haul::AudioSource>("Trailer").oneShotsPlaying(), c.crash ? 1u : 0u) << c.slab;
    EXPECT_EQ(w.Get<k_Trailer>("Trailer").levelManager, &w.Get<k_LevelManager>("LevelManager"))
        << "the tagged manager replaces the scene's choice";
  }
}

TEST(TrailerCrashTest, AfterTheLevelHasEndedAContactDoesNothing) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(Bench("road"))) << w.loader().lastError();
  // One frame runs the Start methods and leaves the trailer in the air, so the landing finds
  // gameEnded already set.
  w.Run(1);
  w.Get<k_LevelManager>("LevelManager").GameOver("Time Out!");
  w.Run(60);
  EXPECT_EQ(w.Get<haul::ScreenText>("Label").text, "Time Out!");
  EXPECT_EQ(w.Get<haul::AudioSource>("Trailer").oneShotsPlaying(), 0u);
}

}  // namespace
