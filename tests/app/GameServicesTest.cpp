// A run of the game in a process that already ran one (every test does) starts from the
// class-wide values a fresh process has, because the services put them back.
#include <gtest/gtest.h>

#include "level/k_LevelManager.h"
#include "shell/k_GameManager.h"
#include "support/TestWorld.h"

namespace {

TEST(GameServices, StartFromTheClassWideValuesOfAFreshProcess) {
  k_LevelManager::gameEnded = true;
  k_LevelManager::nextLevel = 7;
  k_GameManager::totalLevels = 22;
  k_GameManager::levelToLoad = "level_6";

  haul::testing::TestWorld w;

  EXPECT_FALSE(k_LevelManager::gameEnded);
  EXPECT_EQ(k_LevelManager::nextLevel, 0);
  EXPECT_EQ(k_GameManager::totalLevels, 0);
  EXPECT_EQ(k_GameManager::levelToLoad, "");
}

}  // namespace
