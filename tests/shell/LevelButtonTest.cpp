// The level buttons of the selection pages (lock, stars, presses, the way into a level), the
// other-page button and the timed scene change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "haul/prefs/PreferenceStore.h"
#include "haul/render/ScreenPicture.h"
#include "shell/k_GameManager.h"
#include "shell/k_LoadLevelButton.h"
#include "support/TestWorld.h"

namespace {

using haul::InputSnapshot;
using haul::Platform;
using haul::TouchPhase;
using haul::Vec2;
using haul::testing::TestWorld;
using haul::testing::WithTouch;

// Drives the level selection pages from a prepared preference store: the stored strings decide a
// button's lock and stars when its page opens, and a press on an open button puts a scene name in
// the static k_GameManager::levelToLoad and asks for the loading screen. Presses are built as
// input snapshots aimed at the middle of a picture, so a frame has to run first to place it. The
// later tests turn pages with the arrows, time a delayed scene change and check that bad scene
// fields are refused at load.
struct Stored {
  const char* key;
  const char* value;
};

// The first page opened over a store holding `stored`, one frame run so the grid is placed.
void OpenFirstPage(TestWorld& w, const std::vector<Stored>& stored) {
  // The store is filled before the page loads because the buttons read it once on opening; values
  // set later would not show until the next visit.
  for (const Stored& s : stored) w.prefs().SetString(s.key, s.value);
  w.Load("main_menu");
  w.Run(1);
}

// The result goes straight into touch and mouse positions without turning y over, since picture
// rectangles and input share the bottom left origin. GUI rectangles count from the top left and
// cannot be used this way.
Vec2 Middle(const haul::ScreenPicture& picture) {
  const haul::Rect r = picture.ScreenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

TEST(LevelButton, TheStoreDecidesTheLockAndTheStars) {
  struct Case {
    const char* what;
    std::vector<Stored> stored;
    int level;
    bool open;
    const char* face;
    const char* stars;
  };
  // Stars count only on an open button: "level4star" at 3 without the unlock still gives Stars_0.
  // The first level needs no unlock, yet its stars are read like the others. A stars value that
  // matches no picture leaves the picture name empty and does not fall back to Stars_0.
  const Case cases[] = {
      {"empty store: the first level", {}, 1, true, "BotonLevel1", "Stars_0"},
      {"empty store: any other", {}, 2, false, "BotonLevelCandado", "Stars_0"},
      {"empty store: the last of the page", {}, 14, false, "BotonLevelCandado", "Stars_0"},
      {"unlocked with two stars",
       {{"level4", "unlocked"}, {"level4star", "2"}},
       4,
       true,
       "BotonLevel4",
       "Stars_2"},
      {"stars without the unlock", {{"level4star", "3"}}, 4, false, "BotonLevelCandado", "Stars_0"},
      {"an unlock value is exact", {{"level4", "Unlocked"}}, 4, false, "BotonLevelCandado", "Stars_0"},
      {"the first level's stars", {{"level1star", "3"}}, 1, true, "BotonLevel1", "Stars_3"},
      // "level1" is never read: whatever it holds, the first level stays open.
      {"the first level's flag is ignored", {{"level1", "locked"}}, 1, true, "BotonLevel1", "Stars_0"},
      {"a stars value that names no picture",
       {{"level9", "unlocked"}, {"level9star", "7"}},
       9,
       true,
       "BotonLevel9",
       ""},
      {"a stars value that climbs out",
       {{"level9", "unlocked"}, {"level9star", "../../x"}},
       9,
       true,
       "BotonLevel9",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    OpenFirstPage(w, c.stored);
    const std::string button = "Level" + std::to_string(c.level);
    const auto& b = w.Get<k_LoadLevelButton>(button);
    EXPECT_EQ(b.nivelDesbloqueado, c.open);
    EXPECT_EQ(w.Get<haul::ScreenPicture>(button).pictureName(), c.face);
    EXPECT_EQ(w.Get<haul::ScreenPicture>(button + "/Stars").pictureName(), c.stars);
    // Comparing addresses proves that the button found the picture under itself and not the Stars
    // child of another button, which could show the same name.
    EXPECT_EQ(b.levelStars, &w.Get<haul::ScreenPicture>(button + "/Stars"));
  }
}

TEST(LevelButton, AButtonDecidesOnceWhenItsPageOpens) {
  TestWorld w;
  OpenFirstPage(w, {});
  w.prefs().SetString("level2", "unlocked");
  w.Run(2);
  EXPECT_FALSE(w.Get<k_LoadLevelButton>("Level2").nivelDesbloqueado) << "a win shows on the next visit";
  // Loading the same scene again stands for the next visit. The button is looked up afresh
  // afterwards, because the earlier one belonged to the page that was replaced.
  w.Load("main_menu");
  w.Run(1);
  EXPECT_TRUE(w.Get<k_LoadLevelButton>("Level2").nivelDesbloqueado);
}

TEST(LevelButton, OnlyAPressThatBeginsOnAnOpenButtonOpensItsLevel) {
  struct Case {
    const char* what;
    Platform platform;
    bool mouse;  // a left click; otherwise one touch
    TouchPhase phase;
    int level;
    bool opens;
  };
  // Level 4 is the unlocked button and level 5 the locked one, so the last two rows fail on the
  // lock alone, with a press that would otherwise count. The rows that cross platform and device
  // show that phones read only touches, and desktop and editor only the mouse.
  const Case cases[] = {
      {"phone: a touch begins on it", Platform::Android, false, TouchPhase::Began, 4, true},
      {"iPhone: a touch begins on it", Platform::IPhone, false, TouchPhase::Began, 4, true},
      {"phone: a touch moved onto it", Platform::Android, false, TouchPhase::Moved, 4, false},
      {"phone: a touch resting on it", Platform::Android, false, TouchPhase::Stationary, 4, false},
      {"phone: a touch lifted from it", Platform::Android, false, TouchPhase::Ended, 4, false},
      {"phone: the mouse is not read", Platform::Android, true, TouchPhase::Began, 4, false},
      {"desktop: a click on it", Platform::Desktop, true, TouchPhase::Began, 4, true},
      {"editor: a click on it", Platform::Editor, true, TouchPhase::Began, 4, true},
      {"desktop: touches are not read", Platform::Desktop, false, TouchPhase::Began, 4, false},
      {"phone: a locked button", Platform::Android, false, TouchPhase::Began, 5, false},
      {"desktop: a locked button", Platform::Desktop, true, TouchPhase::Began, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    OpenFirstPage(w, {{"level4", "unlocked"}});
    const Vec2 at = Middle(w.Get<haul::ScreenPicture>("Level" + std::to_string(c.level)));
    InputSnapshot input;
    input.platform = c.platform;
    if (c.mouse) {
      input.mouseDown = input.mouseHeld = true;
      input.mousePosition = at;
    } else {
      // The platform is set before this call and carried through it, since the snapshot passed in
      // is the base of the one returned.
      input = WithTouch(input, 0, at, c.phase);
    }
    w.Run(1, input);
    EXPECT_EQ(w.engine().pendingScene(), c.opens ? "loading" : "");
    // levelToLoad is static, so the empty expectation in a row after one that opened level_4 also
    // shows that a choice does not carry over into the next world.
    EXPECT_EQ(k_GameManager::levelToLoad, c.opens ? "level_4" : "");
  }
}

TEST(LevelButton, TheLevelFourButtonLeadsThroughLoadingIntoLevelFour) {
  TestWorld w;
  OpenFirstPage(w, {{"level4", "unlocked"}, {"level4star", "2"}});
  InputSnapshot touch = WithTouch({}, 0, Middle(w.Get<haul::ScreenPicture>("Level4")), TouchPhase::Began);
  touch.platform = Platform::Android;
  w.Run(1, touch);
  EXPECT_EQ(k_GameManager::levelToLoad, "level_4");
  // The loading scene asks for the level in the very frame it opens, so the walk takes three
  // frames: the touch, then "loading", then "level_4".
  w.Run(1);
  EXPECT_EQ(w.engine().sceneName(), "loading");
  w.Run(1);
  EXPECT_EQ(w.engine().sceneName(), "level_4");
}

TEST(LevelButton, CargarNivelNamesTheLevelSceneAndLoadsTheLoadingScreen) {
  TestWorld w;
  OpenFirstPage(w, {});
  // The argument alone names the level: "17" becomes "level_17" although the call is made on the
  // button of level 1.
  w.Get<k_LoadLevelButton>("Level1").CargarNivel("17");
  EXPECT_EQ(k_GameManager::levelToLoad, "level_17");
  EXPECT_EQ(w.engine().pendingScene(), "loading");
}

TEST(LevelButton, AButtonWithoutAStarsPictureIsSaidOnceAndStillWorks) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(R"({"objects": [{"name": "Level1", "components": [
    {"type": "ScreenPicture", "anchor": [0, 0], "pixelInset": [0, 0, 50, 50]},
    {"type": "k_LoadLevelButton", "levelToLoad": 1, "levelToLoad_name": "level1", "levelToLoad_star": "level1star"}]}]})",
                         "main_menu"));
  w.Run(1);
  EXPECT_EQ(w.Get<haul::ScreenPicture>("Level1").pictureName(), "BotonLevel1");
  EXPECT_EQ(w.Get<k_LoadLevelButton>("Level1").levelStars, nullptr);
  int warnings = 0;
  // Each comparison adds 1 for a log line that mentions the component and 0 otherwise, so the
  // total counts lines. It is taken after the page has run, and a warning repeated on each frame
  // would go unseen here only as long as a single frame had passed.
  for (const auto& line : w.log().lines()) warnings += line.find("k_LoadLevelButton") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  w.input.mouseDown = true;
  // The picture covers 50 by 50 pixels from the bottom left corner, so (25, 25) is its middle.
  w.input.mousePosition = {25, 25};
  w.Run(1);
  EXPECT_EQ(w.engine().pendingScene(), "loading");
}

// The loader rejects the whole scene and does not clamp the number, and its error has to name the
// field so that the faulty entry can be found.
TEST(LevelButton, ALevelNumberBelowOneIsRefusedWithItsPlace) {
  TestWorld w;
  EXPECT_FALSE(w.LoadText(R"({"objects": [{"name": "Level0", "components": [
    {"type": "k_LoadLevelButton", "levelToLoad": 0}]}]})"));
  EXPECT_NE(w.loader().lastError().find("levelToLoad"), std::string::npos) << w.loader().lastError();
}

// The page-turn arrows as shipped: on a phone the touch turns the page through both of the
// arrow's behaviours, on a desktop the click through the other-page button; each press turns
// the page once, and the finger still down on the next page does not turn it back.
TEST(LevelButton, TheArrowsTurnThePageOnceWithATouchOrAClick) {
  for (const Platform platform : {Platform::Android, Platform::Desktop}) {
    SCOPED_TRACE(haul::PlatformName(platform));
    TestWorld w;
    w.Load("main_menu");
    w.Run(1);
    // One phase describes both devices: on desktop Began is down and held, Stationary is held
    // only, and Ended is up and no longer held. The same sequence of frames can then be played as
    // a finger or as a click.
    const auto press = [&](Vec2 at, TouchPhase phase) {
      InputSnapshot input;
      input.platform = platform;
      if (platform == Platform::Desktop) {
        input.mouseHeld = phase != TouchPhase::Ended;
        input.mouseDown = phase == TouchPhase::Began;
        input.mouseUp = phase == TouchPhase::Ended;
        input.mousePosition = at;
        return input;
      }
      return WithTouch(input, 0, at, phase);
    };
    // The position is copied out before the press, because the arrow it came from goes away with
    // its page.
    const Vec2 next = Middle(w.Get<haul::ScreenPicture>("NextPage"));
    w.Run(1, press(next, TouchPhase::Began));
    EXPECT_EQ(w.engine().pendingScene(), "main_menu2");
    // The page changes within these frames while the press stays at the old spot. The press has to
    // count as resting, not as a new one, or an arrow on the new page could answer it.
    w.Run(5, press(next, TouchPhase::Stationary));
    w.Run(1, press(next, TouchPhase::Ended));
    EXPECT_EQ(w.engine().sceneName(), "main_menu2");
    EXPECT_EQ(w.engine().pendingScene(), "");

    const Vec2 back = Middle(w.Get<haul::ScreenPicture>("PreviousPage"));
    w.Run(1, press(back, TouchPhase::Began));
    w.Run(3, press(back, TouchPhase::Stationary));
    EXPECT_EQ(w.engine().sceneName(), "main_menu");
  }
}

TEST(SceneLoad, OpensItsSceneAfterItsSecondsOfGameTime) {
  const auto scene = [](int seconds) {
    return R"({"objects": [{"name": "Splash", "components": [
      {"type": "k_SceneLoad", "sceneName": "main_menu", "time": )" +
           std::to_string(seconds) + "}]}]}";
  };
  for (const int seconds : {0, 1, 3}) {
    SCOPED_TRACE(seconds);
    TestWorld w;
    ASSERT_TRUE(w.LoadText(scene(seconds), "splash")) << w.loader().lastError();
    // At 0.02 s a frame, 3 seconds make 150 frames: 149 must leave the scene alone and the last
    // one must ask for it. With 0 seconds the early and paused checks are skipped and the first
    // frame already asks.
    const int frames = seconds * 50;  // 0.02 s frames
    if (frames > 0) {
      w.Run(frames - 1, 0.02f);
      EXPECT_EQ(w.engine().pendingScene(), "") << "early";
      // Paused time holds the wait.
      w.engine().SetTimeScale(0);
      // Twenty frames would add 0.4 s, far more than the one frame still missing, so a wait that
      // ran on unscaled time would end here.
      w.Run(20, 0.02f);
      EXPECT_EQ(w.engine().pendingScene(), "") << "paused";
      w.engine().SetTimeScale(1);
    }
    w.Run(1, 0.02f);
    EXPECT_EQ(w.engine().pendingScene(), "main_menu");
    w.Run(1, 0.02f);
    EXPECT_EQ(w.engine().sceneName(), "main_menu");
  }
}

TEST(SceneLoad, SceneNamesAndDelaysAreChecked) {
  // A scene name may be neither empty nor left out, and the delay must be a whole number of at
  // least zero. The second entry of each pair is the field the error has to mention.
  const std::pair<const char*, const char*> cases[] = {
      {R"("sceneName": "", "time": 1)", "sceneName"},
      {R"("time": 1)", "sceneName"},
      {R"("sceneName": "main_menu", "time": -1)", "time"},
      {R"("sceneName": "main_menu", "time": 1.5)", "time"},
  };
  for (const auto& [fields, field] : cases) {
    SCOPED_TRACE(fields);
    TestWorld w;
    EXPECT_FALSE(
        w.LoadText(std::string(R"({"objects": [{"name": "Splash", "components": [{"type": "k_SceneLoad", )") +
                   fields + "}]}]}"));
    EXPECT_NE(w.loader().lastError().find(field), std::string::npos) << w.loader().lastError();
  }
  // The other-page button cannot do without its "hangisi" field: leaving it out refuses the scene
  // in the same way.
  TestWorld w;
  EXPECT_FALSE(w.LoadText(R"({"objects": [{"name": "Arrow", "components": [{"type": "k_digersayfa"}]}]})"));
  EXPECT_NE(w.loader().lastError().find("hangisi"), std::string::npos) << w.loader().lastError();
}

}  // namespace
