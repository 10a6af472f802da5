// The result managers that end a level when their object starts: the win graded from the
// scene's seconds (one level further than the level manager counts), and the fixed loss.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <variant>

#include "haul/prefs/PreferenceStore.h"
#include "haul/render/ScreenPicture.h"
#include "haul/render/ScreenText.h"
#include "level/k_LevelManager.h"
#include "shell/k_GameManager.h"
#include "support/TestWorld.h"

namespace {

using haul::testing::TestWorld;
using Prefs = std::map<std::string, std::string>;

// A fixture that cannot be opened gives an empty string here instead of an error, so a wrong path
// only comes to light in the tests that load the text.
std::string Bench() {
  std::ifstream in(std::string(HAUL_TEST_FIXTURES) + "/level/fixtures/result_managers.json");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Keeps string entries only: a number in the preferences is skipped without a word, so an empty
// result means no text was stored, not that the store is empty.
Prefs Stored(TestWorld& w) {
  Prefs out;
  for (const auto& e : w.prefs().Entries())
    if (const auto* text = std::get_if<std::string>(&e.value)) out[e.key] = *text;
  return out;
}

bool Shown(TestWorld& w, const char* path) {
  return w.Object(path).activeSelf();
}

TEST(ResultManagers, TheWinManagerGradesTheScenesSecondsWhenItsObjectStarts) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(Bench(), "level_4")) << w.loader().lastError();
  w.Run(3);
  EXPECT_FALSE(k_LevelManager::gameEnded);
  EXPECT_TRUE(Stored(w).empty());

  // The three frames before this show that the manager does nothing while its object is inactive;
  // the frame after it gives the object time to start.
  w.Object("WinManager").SetActive(true);
  w.Run(1);
  EXPECT_TRUE(k_LevelManager::gameEnded);
  EXPECT_EQ(k_LevelManager::nextLevel, 5);
  // 30 s set in the scene, against 40 and 20: two stars, whatever the clock says.
  EXPECT_EQ(Stored(w), (Prefs{{"level4star", "2"}, {"level5", "unlocked"}}));
  EXPECT_EQ(w.Get<haul::ScreenPicture>("Results/Stars").pictureName(), "Stars_2");
  EXPECT_EQ(w.Get<haul::ScreenText>("Results/Label").text, "Guzel! Fena degil");
  for (const char* hidden : {"Lever", "Wheel", "PauseButton", "CameraButton", "Controls", "LevelManager"})
    EXPECT_FALSE(Shown(w, hidden)) << hidden;
  EXPECT_TRUE(Shown(w, "Results"));
  EXPECT_TRUE(Shown(w, "Results/Next"));
  // Its level manager is hidden, so its clock no longer counts.
  const std::int32_t left = w.Get<k_LevelManager>("LevelManager").time;
  // 180 frames are three seconds at 60 a second, enough for a clock that still ran to lose whole
  // seconds.
  w.Run(180);
  EXPECT_EQ(w.Get<k_LevelManager>("LevelManager").time, left);
}

TEST(ResultManagers, LevelTwentyThreeKeepsStarsOnlyThroughTheWinManager) {
  struct Case {
    const char* scene;
    bool byWinManager;
    Prefs stored;
  };
  // The star values tell the two ways apart: the win manager turns the fixture's 30 s into 2
  // stars, while the level manager's own grade after one frame is 3. Level 22 opens level 23 only
  // through the win manager, and level 23 opens nothing after it.
  const Case cases[] = {
      {"level_23", true, {{"level23star", "2"}}},
      {"level_23", false, {}},
      {"level_22", true, {{"level22star", "2"}, {"level23", "unlocked"}}},
      {"level_22", false, {{"level22star", "3"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.byWinManager ? " by the win manager" : " by the level manager"));
    // A world for each case keeps one case's stored stars out of the next comparison, which is
    // exact.
    TestWorld w;
    ASSERT_TRUE(w.LoadText(Bench(), c.scene)) << w.loader().lastError();
    w.Run(1);
    if (c.byWinManager)
      w.Object("WinManager").SetActive(true);
    else
      w.Get<k_LevelManager>("LevelManager").Win();
    w.Run(1);
    EXPECT_EQ(Stored(w), c.stored);
  }
}

TEST(ResultManagers, TheLossManagerSaysCrashedStoresNothingAndEndsTheLevelForGood) {
  for (const char* dil : {"eng", "tr"}) {
    SCOPED_TRACE(dil);
    TestWorld w;
    // Set before the scene loads, so the language is already there when the objects start; the
    // message is expected to be the same for both.
    w.prefs().SetString("dil", dil);
    ASSERT_TRUE(w.LoadText(Bench(), "level_6")) << w.loader().lastError();
    w.Run(1);
    // A marker no win here would leave: by the rule seen in level 4, level 6 would give 7. Finding
    // 9 afterwards proves the loss never wrote the field.
    k_LevelManager::nextLevel = 9;
    w.Object("LoseManager").SetActive(true);
    w.Run(1);
    EXPECT_TRUE(k_LevelManager::gameEnded);
    EXPECT_EQ(k_LevelManager::nextLevel, 9) << "left as it was";
    EXPECT_EQ(w.Get<haul::ScreenText>("Results/Label").text, "Crashed !");
    EXPECT_EQ(Stored(w), (Prefs{{"dil", dil}}));
    for (const char* hidden :
         {"Lever", "Wheel", "PauseButton", "CameraButton", "Controls", "LevelManager", "Results/Next"})
      EXPECT_FALSE(Shown(w, hidden)) << hidden;
    EXPECT_TRUE(Shown(w, "Results"));
  }
}

}  // namespace
