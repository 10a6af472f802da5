// The pause menu of the practice yard: the button stops game time, the menu's three buttons
// where the screen puts them, what each stores and where it goes, and a pause that holds the
// clock and the truck.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "haul/core/Engine.h"
#include "haul/prefs/PreferenceStore.h"
#include "haul/render/ScreenText.h"
#include "level/z_cameraakontrol.h"
#include "support/TestWorld.h"

namespace {

using haul::GuiDrawCommand;
using haul::InputSnapshot;
using haul::Rect;
using haul::Touch;
using haul::TouchPhase;
using haul::Vec2;
using haul::testing::TestWorld;

class PauseMenu : public ::testing::Test {
 protected:
  void Open(int width, int height) {
    w.engine().SetScreenSize(width, height);
    w.input.screenWidth = width;
    w.input.screenHeight = height;
    w.Load("level_0");
    w.Run(1);
  }
  // A tap: a finger down in one frame and up in the next, in pixels from the bottom left.
  void Tap(Vec2 at) {
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
      InputSnapshot s = w.input;
      s.touches = {Touch{1, at, {}, phase}};
      w.Run(1, s);
    }
  }
  void Pause() {
    const Rect r = w.Get<haul::ScreenPicture>("tpause").ScreenRect();
    Tap(Vec2(r.x + r.width / 2, r.y + r.height / 2));
  }
  // The menu's buttons as the last GUI pass drew them (GUI pixels from the top left).
  std::vector<GuiDrawCommand> Buttons() {
    std::vector<GuiDrawCommand> out;
    for (const GuiDrawCommand& c : w.engine().gui().drawList())
      if (c.kind == GuiDrawCommand::Kind::Button) out.push_back(c);
    return out;
  }
  void Press(const std::string& text) {
    for (const GuiDrawCommand& c : Buttons())
      if (c.text == text)
        return Tap(Vec2(c.rect.x + c.rect.width / 2,
                        static_cast<float>(w.input.screenHeight) - (c.rect.y + c.rect.height / 2)));
    ADD_FAILURE() << "no button \"" << text << "\"";
  }
  TestWorld w;
};

TEST_F(PauseMenu, ItsButtonsStandOnWholeTwelfthsOfTheScreen) {
  struct Case {
    int height;
    float buttonHeight, y[3];
  };
  for (const Case& c : {Case{720, 120, {120, 300, 480}}, Case{730, 121, {121, 300, 480}}}) {
    SCOPED_TRACE(c.height);
    Open(1280, c.height);
    EXPECT_TRUE(Buttons().empty());
    Pause();
    EXPECT_TRUE(w.Get<z_cameraakontrol>("tpause").pausemi);
    EXPECT_EQ(w.engine().time().timeScale, 0);
    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    const char* texts[] = {"Resume Game", "Restart Game", "Main Menu"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(buttons[i].text, texts[i]);
      EXPECT_EQ(buttons[i].rect, (Rect{320, c.y[i], 640, c.buttonHeight})) << texts[i];
      EXPECT_EQ(buttons[i].style.fontSize, 40);
    }
  }
}

TEST_F(PauseMenu, ResumeStoresNothingAndEachWayOutCountsItself) {
  Open(1280, 720);
  Pause();
  Press("Resume Game");
  EXPECT_FALSE(w.Get<z_cameraakontrol>("tpause").pausemi);
  EXPECT_EQ(w.engine().time().timeScale, 1);
  EXPECT_TRUE(w.prefs().Entries().empty()) << "nothing stored";
  EXPECT_EQ(w.engine().pendingScene(), "");

  Pause();
  Press("Restart Game");
  EXPECT_EQ(w.prefs().GetInt("carxx", 0), 2);
  EXPECT_EQ(w.prefs().GetInt("carpmazxt", 0), 1);
  EXPECT_EQ(w.engine().time().timeScale, 1) << "the next scene starts at normal speed";
  w.Run(1);
  EXPECT_EQ(w.engine().sceneName(), "level_0") << "the level again";

  Pause();
  Press("Main Menu");
  EXPECT_EQ(w.prefs().GetInt("carxx", 0), 1);
  EXPECT_EQ(w.prefs().GetInt("carpmazxt", 0), 2);
  EXPECT_EQ(w.engine().pendingScene(), "main_menu");
}

TEST_F(PauseMenu, APauseHoldsTheClockAndTheTruck) {
  Open(1280, 720);
  InputSnapshot gas = w.input;
  gas.keysHeld[static_cast<std::size_t>(haul::Key::W)] = true;
  w.Run(150, gas);  // under way
  Pause();
  const haul::Vec3 before = w.Object("Truck").transform().position();
  const std::string clock = w.Get<haul::ScreenText>("Timer/TimerLabel").text;
  w.Run(600, gas);  // ten seconds with the accelerator held
  EXPECT_EQ(w.Get<haul::ScreenText>("Timer/TimerLabel").text, clock);
  EXPECT_EQ(w.Object("Truck").transform().position(), before);
  Press("Resume Game");
  w.Run(120, gas);
  EXPECT_NE(w.Get<haul::ScreenText>("Timer/TimerLabel").text, clock) << "the clock goes on";
  EXPECT_GT(w.Object("Truck").transform().position().z, before.z + 5) << "and so does the truck";
}

}  // namespace
