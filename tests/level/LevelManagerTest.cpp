// The level's countdown, its grading and what a win or a loss leaves in the preferences.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "level/k_LevelManager.h"
#include "shell/k_GameManager.h"
#include "support/TestWorld.h"

namespace {

using haul::testing::Edited;
using haul::testing::RootPath;
using haul::testing::TestWorld;
using Prefs = std::map<std::string, std::string>;

// Hands back the shipped yard scene as raw text, so a test can load it under another scene name or
// alter a field first. A file that can't be opened gives an empty string here, and the failure
// only shows when the text is loaded.
std::string YardText() {
  std::ifstream in(TestWorld::DefaultAssets() + "/scenes/level_0.json");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// GoogleTest builds a new fixture for each test, so w and its preferences start afresh there.
// Tests that loop over cases build a local world inside the loop for the same reason: stars and
// unlocks stored by one case would otherwise show up in the next one's preferences.
class LevelManagerTest : public ::testing::Test {
 protected:
  // The practice yard's objects under another scene name, so the level number can be chosen.
  k_LevelManager& LoadYardAs(TestWorld& world, const std::string& scene) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one. A bad scene is therefore reported, and the lookup below still
    // runs.
    EXPECT_TRUE(world.LoadText(YardText(), scene)) << world.loader().lastError();
    return world.Get<k_LevelManager>("LevelManager");
  }
  k_LevelManager& LoadYardAs(const std::string& scene) { return LoadYardAs(w, scene); }

  // Flattens the store into text so a test can compare everything written in one go, which also
  // catches keys that should not be there. An int32 3 and the string "3" look the same in the
  // result.
  static Prefs AllPrefs(TestWorld& world) {
    Prefs out;
    for (const auto& e : world.prefs().Entries())
      out[e.key] = std::holds_alternative<std::string>(e.value)
                       ? std::get<std::string>(e.value)
                       : std::to_string(std::get<std::int32_t>(e.value));
    return out;
  }
  Prefs AllPrefs() { return AllPrefs(w); }
  // Takes the parents into account: an object switched on under a hidden panel counts as not
  // active.
  bool Active(std::string_view path) { return w.Object(path).activeInHierarchy(); }
  const std::string& Result() { return w.Get<haul::ScreenText>("GUIResults/ResultLabel").text; }
  const std::string& Timer() { return w.Get<haul::ScreenText>("Timer/TimerLabel").text; }

  TestWorld w;
};

TEST_F(LevelManagerTest, CountsDownOnceASecondToTimeOut) {
  k_LevelManager& lm = LoadYardAs("level_5");
  lm.time = 30;
  // Run steps a sixtieth of a second a frame by default, so 59 frames stop just short of the first
  // tick.
  w.Run(59);
  EXPECT_EQ(lm.time, 30);
  w.Run(1);  // one second of game time
  EXPECT_EQ(lm.time, 29);
  EXPECT_EQ(Timer(), "29");
  EXPECT_FALSE(k_LevelManager::gameEnded);

  // With the 60 frames already run this makes 1800, thirty seconds, so the thirtieth tick brings
  // 30 down to 0 and ends the level.
  w.Run(30 * 60 - 60);
  EXPECT_EQ(Timer(), "0");
  EXPECT_EQ(Result(), "Time Out!");
  EXPECT_TRUE(k_LevelManager::gameEnded);
  EXPECT_TRUE(Active("GUIResults"));
  EXPECT_FALSE(Active("GUIResults/siguiente"));
  for (const char* hidden : {"GUIGameControls", "tpause", "tcamera"}) EXPECT_FALSE(Active(hidden)) << hidden;
  EXPECT_TRUE(AllPrefs().empty());
  EXPECT_EQ(k_LevelManager::nextLevel, 0);

  // Three more seconds: a clock still ticking would stand at -3.
  w.Run(180);
  EXPECT_EQ(lm.time, 0) << "the clock must stop at time out";
}

// Both limits are inclusive and the three-star one wins when both are met: 60 against 60 gives
// three, 59 falls to two, 29 misses 30 and gives one. With equal limits of 10 there is no two-star
// range, so 5 goes straight to one star, and with both at 0 even an empty clock earns three.
TEST_F(LevelManagerTest, StarsAtTheBoundaries) {
  struct Case {
    int time, for3, for2, stars;
  };
  for (const Case c : {Case{60, 60, 30, 3}, Case{59, 60, 30, 2}, Case{30, 60, 30, 2}, Case{29, 60, 30, 1},
                       Case{0, 0, 0, 3}, Case{5, 10, 10, 1}}) {
    SCOPED_TRACE(testing::Message() << "time " << c.time << ", for 3: " << c.for3 << ", for 2: " << c.for2);
    TestWorld world;
    k_LevelManager& lm = LoadYardAs(world, "level_5");
    lm.time = c.time;
    lm.timeFor3Stars = c.for3;
    lm.timeFor2Stars = c.for2;
    // One frame gets the manager started but is far too short for a tick, so the win is graded on
    // exactly the time set above.
    world.Run(1);
    lm.Win();
    EXPECT_EQ(AllPrefs(world)["level5star"], std::to_string(c.stars));
    EXPECT_EQ(world.Get<haul::ScreenPicture>("GUIResults/yildiz").pictureName(),
              "Stars_" + std::to_string(c.stars));
  }
}

TEST_F(LevelManagerTest, TheLastWinCountsNotTheBest) {
  k_GameManager::totalLevels = 22;
  // A pointer, since the second load brings a new manager and a reference could not be moved to
  // it. The preferences live in w and outlast the reload, which is what lets the second win
  // overwrite the first one's stars.
  k_LevelManager* lm = &LoadYardAs("level_5");
  w.Run(1);
  lm->Win();  // 90 s left: three stars
  EXPECT_EQ(AllPrefs()["level5star"], "3");

  lm = &LoadYardAs("level_5");
  // Ten seconds is under the yard's two-star limit of 30, so the stored 3 must drop to 1.
  lm->time = 10;
  w.Run(1);
  lm->Win();
  EXPECT_EQ(AllPrefs(), (Prefs{{"level5star", "1"}, {"level6", "unlocked"}}));
  EXPECT_EQ(k_LevelManager::nextLevel, 6);
  EXPECT_TRUE(k_LevelManager::gameEnded);
  EXPECT_FALSE(lm->IsInvoking("Clock"));
  EXPECT_TRUE(Active("GUIResults"));
  EXPECT_TRUE(Active("GUIResults/siguiente"));
  // activeSelf, not Active: the children of GUIGameControls would read as inactive through their
  // parent anyway, and this checks that each was switched off itself.
  for (const char* hidden :
       {"GUIGameControls", "GUIGameControls/lastik", "GUIGameControls/kol", "tpause", "tcamera"})
    EXPECT_FALSE(w.Object(hidden).activeSelf()) << hidden;
}

// The last level still stores its stars, but unlocks nothing and hides the next button. nextLevel
// moves on to 23 all the same.
TEST_F(LevelManagerTest, WinningTheLastLevel) {
  k_GameManager::totalLevels = 22;
  k_LevelManager& lm = LoadYardAs("level_22");
  w.Run(1);
  lm.Win();
  EXPECT_EQ(AllPrefs(), (Prefs{{"level22star", "3"}}));
  EXPECT_EQ(Result(), "Tebrikler! Tum leveleri bitirdiniz..");
  EXPECT_FALSE(Active("GUIResults/siguiente"));
  EXPECT_EQ(k_LevelManager::nextLevel, 23);
}

// With no total the message and the next button are those of an ordinary win, yet no level23 key
// appears: the stop on unlocking does not depend on totalLevels.
TEST_F(LevelManagerTest, WithoutTheMenuNoLevelIsTheLast) {
  // totalLevels is only set by the menu; straight into level 22 it is still 0.
  k_LevelManager& lm = LoadYardAs("level_22");
  w.Run(1);
  lm.Win();
  EXPECT_EQ(AllPrefs(), (Prefs{{"level22star", "3"}}));
  EXPECT_EQ(Result(), "Mukemmel!");
  EXPECT_TRUE(Active("GUIResults/siguiente"));
}

// The edges of the numbering: level 0 unlocks level 1 but stores no stars, 21 does both, 22 stores
// stars only and 23 writes nothing. nextLevel is the number plus one in each case, even where no
// key is written.
TEST_F(LevelManagerTest, KeysWrittenByLevelNumber) {
  struct Case {
    const char* scene;
    Prefs written;
    int next;
  };
  const Case cases[] = {
      {"level_0", {{"level1", "unlocked"}}, 1},
      {"level_21", {{"level21star", "3"}, {"level22", "unlocked"}}, 22},
      {"level_22", {{"level22star", "3"}}, 23},
      {"level_23", {}, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    TestWorld world;
    k_GameManager::totalLevels = 22;
    k_LevelManager& lm = LoadYardAs(world, c.scene);
    world.Run(1);
    lm.Win();
    EXPECT_EQ(AllPrefs(world), c.written);
    EXPECT_EQ(k_LevelManager::nextLevel, c.next);
  }
}

// Pieces are split at underscores, so "_3" has an empty first piece and "3" as its second, and
// whatever follows a second underscore is dropped. A name without a second piece gives an empty
// id, not an error.
TEST_F(LevelManagerTest, LevelIdIsTheSecondPieceOfTheName) {
  const std::pair<const char*, const char*> cases[] = {
      {"level_7", "7"}, {"level_12_night", "12"}, {"_3", "3"}, {"level_", ""}, {"level", ""}, {"", ""},
  };
  for (const auto& [name, id] : cases) EXPECT_EQ(k_LevelManager::LevelId(name), id) << name;
}

// The id must be plain digits that fit: a trailing letter, a sign, a space, an empty id or too
// large a number all leave the win without stars or an unlock. The level still ends with the usual
// message and next button.
TEST_F(LevelManagerTest, AWinOutsideTheNumberedLevelsCountsForNothing) {
  k_GameManager::totalLevels = 22;
  // The largest int32 is refused too: there is no level after it.
  for (const char* scene : {"level", "level_", "level_x", "level_7a", "level_+7", "level_ 7",
                            "level_99999999999", "level_2147483647", "level_-"}) {
    SCOPED_TRACE(scene);
    TestWorld world;
    // A value no case should end with, so the 0 expected below can't simply be one that was there
    // already.
    k_LevelManager::nextLevel = 9;
    k_LevelManager& lm = LoadYardAs(world, scene);
    world.Run(1);
    lm.Win();
    EXPECT_TRUE(AllPrefs(world).empty());
    EXPECT_EQ(k_LevelManager::nextLevel, 0);
    EXPECT_TRUE(k_LevelManager::gameEnded);
    EXPECT_EQ(world.Get<haul::ScreenText>("GUIResults/ResultLabel").text, "Mukemmel!");
    EXPECT_TRUE(world.Object("GUIResults/siguiente").activeInHierarchy());
  }
}

TEST_F(LevelManagerTest, MessagesFollowTheLanguage) {
  const char* english[] = {"Could be better...", "Good job!", "Excellent!"};
  const char* turkish[] = {"Daha iyisini yapabilirsiniz...", "Guzel! Fena degil", "Mukemmel!"};
  // Anything but "eng", and no choice at all, is Turkish.
  const std::optional<std::string> languages[] = {std::nullopt, "eng", "tr", "ENG"};
  for (const auto& dil : languages) {
    for (int stars = 1; stars <= 3; ++stars) {
      SCOPED_TRACE(testing::Message() << "dil " << dil.value_or("(unset)") << ", stars " << stars);
      TestWorld world;
      if (dil) world.prefs().SetString("dil", *dil);
      k_LevelManager& lm = LoadYardAs(world, "level_4");
      // The yard's own limits are 60 and 30 seconds, so these times give three, two and one star.
      lm.time = stars == 3 ? 60 : stars == 2 ? 30 : 29;
      world.Run(1);
      lm.Win();
      // An unset optional compares unequal to "eng", so it picks the Turkish row along with the
      // other values.
      EXPECT_EQ(world.Get<haul::ScreenText>("GUIResults/ResultLabel").text,
                dil == "eng" ? english[stars - 1] : turkish[stars - 1]);
    }
  }

  // On the last level the closing message replaces the one for the stars, in English too.
  k_GameManager::totalLevels = 22;
  w.prefs().SetString("dil", "eng");
  k_LevelManager& lm = LoadYardAs("level_22");
  w.Run(1);
  lm.Win();
  EXPECT_EQ(Result(), "You've unlocked all levels!");
}

// The 600 frames at time scale 0 are ten real seconds but no game time. The single frame before
// the pause and the 60 after it add up to just over one second, hence one tick, from 90 to 89.
TEST_F(LevelManagerTest, NoTickWhilePaused) {
  k_LevelManager& lm = LoadYardAs("level_5");
  w.Run(1);
  w.engine().SetTimeScale(0);
  w.Run(600);
  EXPECT_EQ(lm.time, 90);
  EXPECT_EQ(Timer(), "90");
  w.engine().SetTimeScale(1);
  w.Run(60);
  EXPECT_EQ(lm.time, 89);
}

TEST_F(LevelManagerTest, ACrashStopsTheClockAndKeepsItsMessage) {
  k_LevelManager& lm = LoadYardAs("level_5");
  w.Run(120);
  ASSERT_EQ(lm.time, 88);
  // A marker to show that a loss leaves nextLevel as it was, unlike a win.
  k_LevelManager::nextLevel = 7;
  lm.GameOver("You crashed!");
  w.Run(600);
  EXPECT_EQ(lm.time, 88);
  EXPECT_EQ(Timer(), "88");
  EXPECT_EQ(Result(), "You crashed!");
  EXPECT_TRUE(k_LevelManager::gameEnded);
  EXPECT_FALSE(Active("GUIResults/siguiente"));
  EXPECT_EQ(k_LevelManager::nextLevel, 7);
  EXPECT_TRUE(AllPrefs().empty());
}

// No label, results panel, buttons or timer are wired up here, and both endings must cope with
// that. The win called after the time out still writes its keys, and with no star limits given, 0
// seconds left earns three stars.
TEST_F(LevelManagerTest, ASceneMissingItsObjectsStillEnds) {
  ASSERT_TRUE(w.LoadText(R"({"objects": [{"name": "LevelManager",
      "components": [{"type": "k_LevelManager", "time": 1}]}]})",
                         "level_3"));
  k_LevelManager& lm = w.Get<k_LevelManager>("LevelManager");
  w.Run(60);
  EXPECT_TRUE(k_LevelManager::gameEnded);
  EXPECT_FALSE(lm.IsInvoking("Clock"));
  lm.Win();
  EXPECT_EQ(AllPrefs(), (Prefs{{"level3star", "3"}, {"level4", "unlocked"}}));
}

TEST_F(LevelManagerTest, PracticeYardTimesOutAfterNinetySeconds) {
  w.Load("level_0");
  EXPECT_FALSE(w.log().Contains("no picture named")) << "every picture of the yard must exist";
  // 92 seconds, a little past the yard's 90.
  w.Run(5520);
  EXPECT_EQ(Result(), "Time Out!");
  EXPECT_EQ(Timer(), "0");
  EXPECT_TRUE(k_LevelManager::gameEnded);
  EXPECT_TRUE(AllPrefs().empty());
}

TEST_F(LevelManagerTest, PracticeYardAfterTenAndAHalfSeconds) {
  w.Load("level_0");
  const k_LevelManager& lm = w.Get<k_LevelManager>("LevelManager");
  // Compared by address: the names in the scene file must have been resolved to these very
  // objects.
  EXPECT_EQ(lm.GUIButtonNextLevel, &w.Object("GUIResults/siguiente"));
  EXPECT_EQ(lm.TimerLabel, &w.Get<haul::ScreenText>("Timer/TimerLabel"));
  EXPECT_FALSE(Active("GUIResults"));
  // 10.5 seconds give ten whole ticks, 90 to 80, and the half second left over must not count.
  w.Run(630);
  EXPECT_EQ(Timer(), "80");
  EXPECT_FALSE(k_LevelManager::gameEnded);
  EXPECT_TRUE(Active("GUIGameControls"));
}

// A clock set to the smallest int used to wrap round to the largest on its first tick.
TEST_F(LevelManagerTest, TheClockCannotRunPastTheSmallestInt) {
  // From a scene file, a negative time is refused at load, with an error that names the file, the
  // object, the field and the allowed range.
  for (const char* time : {"-2147483648", "-1"}) {
    EXPECT_FALSE(
        w.LoadText(Edited(YardText(), R"("time": 90)", std::string(R"("time": )") + time), "level_0"));
    EXPECT_NE(w.loader().lastError().find("level_0.json: " + RootPath("level_0", "LevelManager") +
                                          "/components/0/time: field \"time\" of "
                                          "k_LevelManager: " +
                                          std::string(time) + " is out of range [0, 2147483647]"),
              std::string::npos)
        << w.loader().lastError();
  }
  k_LevelManager& lm = LoadYardAs("level_0");
  lm.time = std::numeric_limits<std::int32_t>::min();  // only code can set it so
  // Called directly, without waiting for a tick. Taking one from the smallest int would be signed
  // overflow, so the clock must leave the value alone and treat it as time run out.
  lm.Clock();
  EXPECT_EQ(lm.time, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(Result(), "Time Out!");
}

}  // namespace

// Replays and the run report read how a drive ended from the manager: the first ending holds,
// and a later one (a crash reported after the win) is only counted.
TEST_F(LevelManagerTest, TheFirstEndingIsTheOutcome) {
  struct Case {
    const char* what;
    bool winFirst;
    k_LevelManager::Outcome outcome;
    const char* reason;
    int stars;
  };
  for (const Case& c : {Case{"a win, then a crash", true, k_LevelManager::Outcome::Won, "", 3},
                        Case{"a crash, then a win", false, k_LevelManager::Outcome::Lost, "Crashed !", 0}}) {
    TestWorld world;
    k_LevelManager& lm = LoadYardAs(world, "level_3");
    EXPECT_EQ(lm.outcome(), k_LevelManager::Outcome::Driving) << c.what;
    world.Run(30);
    // Both endings come in the same frame, so only the order of the calls decides the outcome. A
    // win that comes second leaves stars() at 0 and the crash's reason in place, though endings()
    // counts it.
    if (c.winFirst) lm.Win();
    lm.GameOver("Crashed !");
    if (!c.winFirst) lm.Win();
    world.Run(30);
    EXPECT_EQ(lm.outcome(), c.outcome) << c.what;
    EXPECT_EQ(lm.endReason(), c.reason) << c.what;
    EXPECT_EQ(lm.stars(), c.stars) << c.what;
    EXPECT_EQ(lm.endings(), 2) << c.what;
    // 30 frames before the ending are half a second, and the 30 after it must not be added. The
    // tolerance is just over one frame.
    EXPECT_NEAR(lm.drivenSeconds(), 0.5, 0.02) << c.what;
  }
}
