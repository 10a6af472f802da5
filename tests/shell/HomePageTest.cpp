// The home page: its buttons where the screen puts them, what each opens, and the "other
// game" dialog whose two answers both leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "haul/prefs/PreferenceStore.h"
#include "shell/tanitim.h"
#include "shell/z_anasayfa.h"
#include "support/MenuTaps.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

using Kind = GuiDrawCommand::Kind;

// The home page loaded on a screen, with what the tests do on it.
struct HomePage {
  // The page opens under the intro poster; most tests look at it once the poster is closed.
  explicit HomePage(int width = 800, int height = 480, const char* dilBefore = nullptr,
                    bool closeIntro = true) {
    w.engine().SetScreenSize(width, height);
    w.input.screenWidth = width;
    w.input.screenHeight = height;
    if (dilBefore) w.prefs().SetString("dil", dilBefore);
    w.Load("anasayfa");
    w.Run(1);
    if (closeIntro) CloseIntro();
  }
  // Presses the poster's close button where the last GUI pass drew it.
  void CloseIntro() {
    for (const GuiDrawCommand& c : DrawnControls(w.engine(), Kind::ImageButton))
      if (c.picture && c.picture->name == "IntroClose") TapGui(w, c.rect);
    w.Run(1);
  }
  std::vector<GuiDrawCommand> Buttons() { return DrawnControls(w.engine(), Kind::Button); }
  Rect ButtonRect(std::string_view text) {
    for (const GuiDrawCommand& c : Buttons())
      if (c.text == text) return c.rect;
    ADD_FAILURE() << "no button \"" << text << "\"";
    return {};
  }
  z_anasayfa& page() { return w.Get<z_anasayfa>("HomePage"); }
  TestWorld w;
};

// The intro poster covers the page each time it opens and hides the page's buttons (and
// the store badge among them) until it is closed.
TEST(HomePage, OpensUnderTheIntroUntilItIsClosed) {
  HomePage home(800, 480, nullptr, false);
  EXPECT_TRUE(home.Buttons().empty());
  EXPECT_FALSE(home.w.Object("HomePage").activeInHierarchy());
  home.CloseIntro();
  EXPECT_EQ(home.w.Get<tanitim>("Intro").goster, 2);
  EXPECT_EQ(home.Buttons().size(), 4u);
  EXPECT_TRUE(home.w.Object("HomePage/StoreButton").activeInHierarchy());
}

TEST(HomePage, ItsLayoutAt800x480) {
  HomePage home;
  struct Expected {
    const char* text;
    Rect rect;
  };
  const float h = 480;
  const Expected page[] = {{"PLAY", {500, 96, h / 1.9f, 60}},
                           {"Privacy", {500, h / 2.6f, h / 1.9f, 60}},
                           {"EXIT", {675, 5, 120, 32}},
                           {"MORE", {500, h / 1.77f, h / 1.9f, 60}}};
  auto buttons = home.Buttons();
  ASSERT_EQ(buttons.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(page[i].text);
    EXPECT_EQ(buttons[i].text, page[i].text);
    EXPECT_EQ(buttons[i].rect, page[i].rect);
    EXPECT_EQ(buttons[i].style.fontSize, 25);
    EXPECT_EQ(buttons[i].backgroundColor, (Color{0, 0, 0, 1})) << "black panels";
  }
  EXPECT_NEAR(buttons[0].rect.width, 252.631f, 1e-3);
  EXPECT_NEAR(buttons[1].rect.y, 184.615f, 1e-3);
  EXPECT_NEAR(buttons[3].rect.y, 271.186f, 1e-3);

  TapGui(home.w, home.ButtonRect("EXIT"));
  home.w.Run(1);
  const auto boxes = DrawnControls(home.w.engine(), Kind::Box);
  ASSERT_EQ(boxes.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(boxes[i].rect, (Rect{400 - 800 / 6.0f, 120, 320, 480 / 1.8f}));
    EXPECT_EQ(boxes[i].style.fontSize, 25);
    EXPECT_EQ(boxes[i].text, i < 3 ? "" : "\nDo you want to try our\n other game ?");
  }
  EXPECT_NEAR(boxes[0].rect.x, 266.666f, 1e-3);
  buttons = home.Buttons();
  ASSERT_EQ(buttons.size(), 2u) << "only the dialog's answers";
  EXPECT_EQ(buttons[0].text, "Yes");
  EXPECT_EQ(buttons[0].rect, (Rect{312, 230, 800 / 3.55f, 480 / 7.9f}));
  EXPECT_EQ(buttons[1].text, "No");
  EXPECT_EQ(buttons[1].rect, (Rect{312, 308, 800 / 3.55f, 480 / 7.9f}));
  EXPECT_EQ(buttons[0].backgroundColor, (Color{1, 1, 1, 1}));
}

TEST(HomePage, ThePageIsEnglishWhateverWasChosenBefore) {
  HomePage home(800, 480, "tr");
  EXPECT_EQ(home.w.prefs().GetString("dil", ""), "eng");
  EXPECT_EQ(home.page().hangidil, "eng");
  std::vector<std::string> texts;
  for (const GuiDrawCommand& c : home.Buttons()) texts.push_back(c.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"PLAY", "Privacy", "EXIT", "MORE"}));
}

TEST(HomePage, PlayAndTheTwoPagesItOpens) {
  HomePage home;
  TapGui(home.w, home.ButtonRect("Privacy"));
  TapGui(home.w, home.ButtonRect("MORE"));
  EXPECT_EQ(
      home.w.engine().openedUrls(),
      (std::vector<std::string>{"https://haul.example/privacy", "https://haul.example/store/more-games"}));
  EXPECT_EQ(home.w.engine().pendingScene(), "");
  TapGui(home.w, home.ButtonRect("PLAY"));
  EXPECT_EQ(home.page().oyna, "LOADING..");
  EXPECT_EQ(home.w.engine().pendingScene(), "main_menu");
  EXPECT_FALSE(home.w.engine().quitRequested());
}

TEST(HomePage, TheDialogHidesThePageAndBothAnswersLeave) {
  struct Case {
    const char* answer;
    std::vector<std::string> opened;
  };
  for (const Case& c : {Case{"Yes", {"market://details?id=example.haul.othergame"}}, Case{"No", {}}}) {
    SCOPED_TRACE(c.answer);
    HomePage home;
    const Rect play = home.ButtonRect("PLAY");
    TapGui(home.w, home.ButtonRect("EXIT"));
    EXPECT_TRUE(home.page().kararver);
    // Play is neither drawn nor pressable while the dialog is up.
    TapGui(home.w, play);
    EXPECT_EQ(home.w.engine().pendingScene(), "");
    EXPECT_EQ(home.page().oyna, "PLAY");
    EXPECT_FALSE(home.w.engine().quitRequested());

    TapGui(home.w, home.ButtonRect(c.answer));
    EXPECT_TRUE(home.w.engine().quitRequested());
    EXPECT_EQ(home.w.engine().openedUrls(), c.opened);
  }
}

}  // namespace
}  // namespace haul::testing
