// Every scene the game ships loads and runs a few seconds headless without an error line.
#include <gtest/gtest.h>

#include <filesystem>

#include "level/k_LevelManager.h"
#include "shell/k_GameManager.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

TEST(SceneSmoke, EveryShippedSceneLoadsAndRuns) {
  int scenes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TestWorld::DefaultAssets() + "/scenes")) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    TestWorld world;
    k_GameManager::levelToLoad = "level_0";  // what "loading" opens
    ASSERT_TRUE(world.engine().LoadSceneNow(name)) << world.loader().lastError();
    world.Run(180);
    for (const auto& line : world.log().lines())
      EXPECT_EQ(line.rfind("error", 0), std::string::npos) << name << ": " << line;
    ++scenes;
  }
  EXPECT_GE(scenes, 2);
}

}  // namespace
}  // namespace haul::testing
