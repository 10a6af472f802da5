// The results panel's buttons and the driving screen's pictures: where each kind lands on a
// screen, and what the three result buttons do with the attempts counter and the scenes.
#include <gtest/gtest.h>

#include <string>

#include "haul/prefs/PreferenceStore.h"
#include "haul/render/ScreenPicture.h"
#include "level/k_BotonesResultado.h"
#include "level/k_LevelManager.h"
#include "shell/k_GameManager.h"
#include "support/TestWorld.h"

namespace {

using haul::InputSnapshot;
using haul::Rect;
using haul::Touch;
using haul::TouchPhase;
using haul::Vec2;
using haul::testing::TestWorld;

// One picture of each kind, all anchored at the bottom left, and the trigger they show.
std::string Panel() {
  std::string objects;
  for (const char* kind : {"menu", "repetir", "siguiente", "kutu", "yildiz", "gaz", "fren", "vites", "timer",
                           "pause", "cameraa"}) {
    objects += std::string(R"({"name": ")") + kind + R"(", "components": [
      {"type": "ScreenPicture", "anchor": [0, 0], "pixelInset": [0, 0, 10, 10], "referenceHeight": 720},
      {"type": "k_BotonesResultado", "tipoBoton": ")" +
               kind + R"(", "reklamgosterr": "Advert"}]},)";
  }
  return R"({"objects": [)" + objects + R"({"name": "Advert", "active": false}]})";
}

Rect RectOf(TestWorld& w, const char* kind) {
  return w.Get<haul::ScreenPicture>(kind).pixelInset;
}

void ExpectRect(Rect got, Rect want, const char* what) {
  EXPECT_FLOAT_EQ(got.x, want.x) << what;
  EXPECT_FLOAT_EQ(got.y, want.y) << what;
  EXPECT_FLOAT_EQ(got.width, want.width) << what;
  EXPECT_FLOAT_EQ(got.height, want.height) << what;
}

TEST(BotonesResultado, EachKindTakesItsShareOfTheScreen) {
  TestWorld w;
  w.engine().SetScreenSize(1280, 720);
  ASSERT_TRUE(w.LoadText(Panel(), "level_3")) << w.loader().lastError();
  w.Run(1);
  const float button = 1280 / 6.5f;  // 196.92
  ExpectRect(RectOf(w, "menu"), {320, 180, button, button}, "menu");
  ExpectRect(RectOf(w, "repetir"), {555, 180, button, button}, "repetir");
  ExpectRect(RectOf(w, "siguiente"), {782, 180, button, button}, "siguiente");
  ExpectRect(RectOf(w, "kutu"), {640 + 1280 / -3.5f, 720 / 5.0f, 1280 / 1.7f, 720 / 1.5f}, "kutu");
  ExpectRect(RectOf(w, "yildiz"), {640 + 1280 / -7.5f, 360 + 720 / 25.0f, 1280 / 3.5f, 1280 / 11.0f},
             "yildiz");
  ExpectRect(RectOf(w, "gaz"), {1280 + 1280 / -6.7f, 0, 1280 / 7.5f, 256}, "gaz");
  ExpectRect(RectOf(w, "fren"), {1280 + 1280 / -3.2f, 0, 1280 / 8.5f, 1280 / 7.0f}, "fren");
  ExpectRect(RectOf(w, "vites"), {1280 + 1280 / -6.7f, 720 + 720 / -1.7f, 1280 / 6.7f, 1280 / 7.0f}, "vites");
  ExpectRect(RectOf(w, "timer"), {-1280 / 34.0f, -720 / 14.0f, 128, 1280 / 12.0f}, "timer");
  ExpectRect(RectOf(w, "pause"), {2, 720 + 1280 / -12.0f, 102.4f, 102.4f}, "pause");
  ExpectRect(RectOf(w, "cameraa"), {1280 - 1280 / 12.0f - 2, 720 + 1280 / -11.0f, 1280 / 12.0f, 1280 / 12.0f},
             "cameraa");
  EXPECT_EQ(w.Get<haul::ScreenPicture>("gaz").ScreenRect(), RectOf(w, "gaz")) << "in the screen's own pixels";

  // The result buttons stand on integer halves and quarters: one pixel wider moves nothing.
  TestWorld wider;
  wider.engine().SetScreenSize(1281, 720);
  ASSERT_TRUE(wider.LoadText(Panel(), "level_3"));
  wider.Run(1);
  for (const char* kind : {"menu", "repetir", "siguiente"}) {
    EXPECT_EQ(RectOf(wider, kind).x, RectOf(w, kind).x) << kind;
    EXPECT_EQ(RectOf(wider, kind).y, RectOf(w, kind).y) << kind;
  }

  TestWorld narrow;
  narrow.engine().SetScreenSize(1200, 720);
  ASSERT_TRUE(narrow.LoadText(Panel(), "level_3"));
  narrow.Run(1);
  EXPECT_FLOAT_EQ(RectOf(narrow, "cameraa").width, 100);
  EXPECT_FLOAT_EQ(RectOf(narrow, "cameraa").x, 1098);
}

class ResultButtons : public ::testing::Test {
 protected:
  // The bench is named after no shipped level, so a restart finds no scene file of that name
  // and stays on the bench.
  void SetUp() override {
    ASSERT_TRUE(w.LoadText(Panel(), "level_97")) << w.loader().lastError();
    w.Run(1);
  }
  // A frame with these touches; the scene change it asks for is read before the next frame.
  void Touches(std::vector<Touch> touches) {
    InputSnapshot s;
    s.platform = haul::Platform::Android;
    s.touches = std::move(touches);
    w.engine().RunFrame(1.0f / 60, s);
  }
  Vec2 On(const char* kind) {
    const Rect r = w.Get<haul::ScreenPicture>(kind).ScreenRect();
    return Vec2(r.x + r.width / 2, r.y + r.height / 2);
  }
  int Attempts() { return w.prefs().GetInt("carpma", -99); }
  TestWorld w;
};

TEST_F(ResultButtons, RestartCountsAttemptsAndTheOthersStartAgainFromOne) {
  w.prefs().SetInt("carpma", 1);
  for (int i = 0; i < 3; ++i) {
    k_LevelManager::gameEnded = true;
    Touches({Touch{1, On("repetir"), {}, TouchPhase::Began}});
    EXPECT_FALSE(k_LevelManager::gameEnded);
    EXPECT_EQ(w.engine().pendingScene(), "level_97") << "the same level again";
  }
  EXPECT_EQ(Attempts(), 4);
  EXPECT_TRUE(w.Object("Advert").activeSelf()) << "the advertisement trigger is shown on the way out";
}

TEST_F(ResultButtons, NextAndMenuStartTheCounterAgainFromOne) {
  // Each leaves the level; the level is built from text, so a restart stays on it, but the
  // loading scene is real: one button a fixture.
  w.prefs().SetInt("carpma", 4);
  k_LevelManager::nextLevel = 8;  // as a win of level 7 leaves it
  Touches({Touch{1, On("siguiente"), {}, TouchPhase::Began}});
  EXPECT_EQ(Attempts(), 1);
  EXPECT_FALSE(k_LevelManager::gameEnded);
  EXPECT_EQ(k_GameManager::levelToLoad, "level_8");
  EXPECT_EQ(w.engine().pendingScene(), "loading");
  EXPECT_TRUE(w.Object("Advert").activeSelf());

  TestWorld menu;
  ASSERT_TRUE(menu.LoadText(Panel(), "level_97"));
  menu.Run(1);
  menu.prefs().SetInt("carpma", 6);
  InputSnapshot s;
  s.touches = {Touch{1, On("menu"), {}, TouchPhase::Began}};  // desktop: the mouse as finger 0
  menu.engine().RunFrame(1.0f / 60, s);
  EXPECT_EQ(menu.prefs().GetInt("carpma", -99), 1);
  EXPECT_EQ(menu.engine().pendingScene(), "main_menu");
}

TEST_F(ResultButtons, OnlyTouchesBeginningOnAButtonPressItEachOnce) {
  Touches({Touch{1, On("kutu"), {}, TouchPhase::Began}});
  Touches({Touch{1, On("repetir"), {}, TouchPhase::Moved}});  // slid onto it
  Touches({Touch{1, On("repetir"), {}, TouchPhase::Ended}});
  EXPECT_EQ(Attempts(), -99) << "nothing stored";
  EXPECT_EQ(w.engine().pendingScene(), "");

  Touches({Touch{2, On("repetir"), {}, TouchPhase::Began}, Touch{3, On("repetir"), {}, TouchPhase::Began}});
  EXPECT_EQ(Attempts(), 2) << "two fingers, two restarts, from an unset counter";

  w.prefs().SetInt("carpma", 2147483647);
  Touches({Touch{4, On("repetir"), {}, TouchPhase::Began}});
  EXPECT_EQ(Attempts(), 2147483647) << "the counter stops at its limit instead of wrapping";
}

TEST_F(ResultButtons, TheEditorsMouseLeavesTheCounterAlone) {
  w.prefs().SetInt("carpma", 3);
  InputSnapshot s;
  s.platform = haul::Platform::Editor;
  s.mouseDown = s.mouseHeld = true;
  s.mousePosition = On("repetir");
  s.touches = {Touch{1, On("menu"), {}, TouchPhase::Began}};  // not read in the editor
  w.engine().RunFrame(1.0f / 60, s);
  EXPECT_EQ(Attempts(), 3);
  EXPECT_EQ(w.engine().pendingScene(), "level_97");
}

}  // namespace
