// The menu manager's GUI sizing and back key, and the loading screen.
#include <gtest/gtest.h>

#include <haul/render/ScreenText.h>

#include "shell/k_GameManager.h"
#include "shell/k_LoadLevel.h"
#include "support/TestWorld.h"

namespace {

using haul::testing::TestWorld;

// Runs the menu manager in a one-object scene and the loading page as shipped, one frame at a
// time, and checks what each leaves in the engine. The manager and the loading page meet in the
// static k_GameManager::levelToLoad, which has to be set before the loading scene runs. A
// requested scene first shows up as pendingScene and becomes sceneName a frame later, so the tests
// read both around each Run.
constexpr const char* kMenu =
    R"({"objects": [{"name": "GameManager", "components": [{"type": "k_GameManager"}]}]})";

class GameManagerTest : public ::testing::Test {
 protected:
  TestWorld w;
};

TEST_F(GameManagerTest, StartSetsTheLevelCount) {
  ASSERT_TRUE(w.LoadText(kMenu, "anasayfa"));
  w.Run(1);
  EXPECT_EQ(k_GameManager::totalLevels, 22);
}

TEST_F(GameManagerTest, FontSizeFollowsTheScreenWidth) {
  ASSERT_TRUE(w.LoadText(kMenu, "anasayfa"));
  // The sizes fit the width divided by 32 with the fraction dropped: 799 gives 24.97 and so 24,
  // 800 gives exactly 25, and 854 gives 26.69 and so 26.
  const std::pair<int, int> cases[] = {{799, 24}, {800, 25}, {854, 26}, {1280, 40}, {1920, 60}};
  for (const auto& [width, size] : cases) {
    SCOPED_TRACE(width);
    w.input.screenWidth = width;
    w.Run(1);
    const haul::GuiSkin& skin = w.engine().gui().skin;
    EXPECT_EQ(skin.button.fontSize, size);
    EXPECT_EQ(skin.label.fontSize, size);
    EXPECT_EQ(skin.box.fontSize, size);
  }
}

TEST_F(GameManagerTest, OnlyAndroidsBackKeyReturnsToTheMainPage) {
  const std::pair<haul::Platform, bool> cases[] = {{haul::Platform::Android, true},
                                                   {haul::Platform::IPhone, false},
                                                   {haul::Platform::Desktop, false},
                                                   {haul::Platform::Editor, false}};
  for (const auto& [platform, leaves] : cases) {
    SCOPED_TRACE(haul::PlatformName(platform));
    // Each platform gets its own world, since a scene left pending by the Android case would spoil
    // the empty expectation of the next one.
    TestWorld world;
    ASSERT_TRUE(world.LoadText(kMenu, "seviyeler"));
    world.input.platform = platform;
    world.Run(1);
    EXPECT_EQ(world.engine().pendingScene(), "") << "no key, no scene change";
    world.input.keysHeld[static_cast<std::size_t>(haul::Key::Escape)] = true;
    world.Run(1);
    EXPECT_EQ(world.Get<k_GameManager>("GameManager").karar, leaves);
    EXPECT_EQ(world.engine().pendingScene(), leaves ? "anasayfa" : "");
  }
}

TEST_F(GameManagerTest, LoadingScreenOpensTheChosenLevel) {
  k_GameManager::levelToLoad = "level_0";
  w.Load("loading");
  EXPECT_EQ(w.Get<haul::ScreenText>("LoadingText").text, "Loading...");
  w.Run(1);
  EXPECT_EQ(w.engine().sceneName(), "loading");
  EXPECT_EQ(w.engine().pendingScene(), "level_0");
  w.Run(1);
  EXPECT_EQ(w.engine().sceneName(), "level_0");
}

}  // namespace
