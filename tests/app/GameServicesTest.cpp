// A run of the game in a process that already ran one (every test does) starts from the
// class-wide values a fresh process has, because the services put them back; and what a run
// does with links is settled when its services are made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "haul/web/DesktopUrlOpener.h"
#include "haul/web/HeadlessUrlOpener.h"
#include "level/k_LevelManager.h"
#include "shell/k_GameManager.h"
#include "shell/tanitim.h"
#include "shell/z_kamyonindir.h"
#include "support/TestWorld.h"
#include "support/WrittenAssets.h"

namespace {

// The class-wide fields are first dirtied with values unlike those expected, so the checks cannot
// pass on values nobody ever touched.
TEST(GameServices, StartFromTheClassWideValuesOfAFreshProcess) {
  k_LevelManager::gameEnded = true;
  k_LevelManager::nextLevel = 7;
  k_GameManager::totalLevels = 22;
  k_GameManager::levelToLoad = "level_6";

  // Making the world is the only step between the writes and the checks, so the reset has to
  // happen while it is constructed. No scene is loaded and no frame is run.
  haul::testing::TestWorld w;

  EXPECT_FALSE(k_LevelManager::gameEnded);
  EXPECT_EQ(k_LevelManager::nextLevel, 0);
  EXPECT_EQ(k_GameManager::totalLevels, 0);
  EXPECT_EQ(k_GameManager::levelToLoad, "");
}

TEST(GameServices, OnlyAPlayersWindowRunStartsTheDesktopsOpener) {
  struct Case {
    bool headless;
    const char* input;
    bool desktop;
  };
  // Declared outside the loop, so one written asset folder with one settings file serves the three
  // games.
  const haul::testing::WrittenAssets assets;
  // The unnamed stream closes at the end of this statement, so the text is on disk before a game
  // reads it.
  std::ofstream(std::filesystem::path(assets.root()) / "settings.json")
      << R"({"storeDetailsPrefix": "https://store.test/app?id="})";
  for (const Case c : {Case{false, "", true}, Case{false, "drive.txt", false}, Case{true, "", false}}) {
    SCOPED_TRACE(std::string(c.headless ? "headless" : "window") + " " + c.input);
    haul::Options o;
    o.headless = c.headless;
    o.inputFile = c.input;
    o.prefsPath = ":memory:";
    o.assets = assets.root();
    // The game is only constructed, not started, which is enough to have its opener and link
    // policy chosen.
    haul::Game game(o);
    const haul::UrlOpener& opener = game.engine().urlOpener();
    if (c.desktop) {
      const auto* desktop = dynamic_cast<const haul::DesktopUrlOpener*>(&opener);
      // The cast on a pointer yields null for another opener type, and ASSERT leaves the test
      // before `desktop` is used.
      ASSERT_NE(desktop, nullptr);
      EXPECT_EQ(desktop->program(), "xdg-open");
    } else {
      EXPECT_NE(dynamic_cast<const haul::HeadlessUrlOpener*>(&opener), nullptr);
    }
    EXPECT_EQ(game.engine().urlPolicy().storeDetailsPrefix(), "https://store.test/app?id=");
  }
}

TEST(GameServices, TheGamesTheMenusPromoteAreTheSettingsOfTheRun) {
  const haul::testing::WrittenAssets assets;
  std::ofstream(std::filesystem::path(assets.root()) / "settings.json")
      << R"({"introProductId": "com.maker.one", "storeButtonProductId": "com.maker.two"})";
  {
    haul::testing::TestWorld w(assets.root());
    EXPECT_EQ(tanitim::productId, "com.maker.one");
    EXPECT_EQ(z_kamyonindir::productId, "com.maker.two");
  }
  // The first world is gone by now but its product ids are still in the static fields, so this one
  // must overwrite them with its own settings.
  haul::testing::TestWorld shipped;
  EXPECT_EQ(tanitim::productId, "example.haul.mountainpass");
  EXPECT_EQ(z_kamyonindir::productId, "example.haul.citycargo");
}

}  // namespace
