// The intro poster over a menu and the store button on it: where the poster, its touch area
// and its close button stand, which touches open the promoted game's store page, and what
// closes the intro on a phone and on desktop.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "haul/prefs/PreferenceStore.h"
#include "haul/render/ScreenPicture.h"
#include "shell/tanitim.h"
#include "support/TestWorld.h"

namespace {

using haul::GuiDrawCommand;
using haul::InputSnapshot;
using haul::Platform;
using haul::Rect;
using haul::TouchPhase;
using haul::Vec2;
using haul::testing::TestWorld;

constexpr const char* kIntroLink = "market://details?id=example.haul.mountainpass";
constexpr const char* kStoreLink = "market://details?id=example.haul.citycargo";

// A menu with the intro over it and the store button on it, as a menu scene places them.
std::string MenuScene() {
  std::ifstream in(std::string(HAUL_TEST_FIXTURES) + "/shell/fixtures/intro_menu.json");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Menu {
 public:
  explicit Menu(Platform platform, int width = 800, int height = 480) {
    w.engine().SetScreenSize(width, height);
    w.input.screenWidth = width;
    w.input.screenHeight = height;
    w.input.platform = platform;
  }
  void Open() {
    ASSERT_TRUE(w.LoadText(MenuScene(), "anasayfa")) << w.loader().lastError();
    w.Run(1);
  }
  tanitim& intro() { return w.Get<tanitim>("Intro"); }
  const haul::ScreenPicture& Poster() { return w.Get<haul::ScreenPicture>("Intro/Poster"); }
  const haul::ScreenPicture& TouchArea() { return w.Get<haul::ScreenPicture>("Intro/TouchArea"); }
  bool MenuShown() { return w.Object("Menu").activeInHierarchy(); }
  std::vector<GuiDrawCommand> Drawn() { return w.engine().gui().drawList(); }
  std::vector<std::string> Links() {
    std::vector<std::string> out;
    for (const auto& u : w.engine().urls()) out.push_back(u.url);
    return out;
  }
  // A finger at `at` (pixels from the bottom left) in that phase for one frame.
  void Touch(Vec2 at, TouchPhase phase = TouchPhase::Began) {
    w.Run(1, haul::testing::WithTouch(w.input, 1, at, phase));
  }
  void Tap(Vec2 at) {
    Touch(at, TouchPhase::Began);
    Touch(at, TouchPhase::Ended);
  }
  void Click(Vec2 at) {
    InputSnapshot down = w.input, up = w.input;
    down.mousePosition = up.mousePosition = at;
    down.mouseDown = down.mouseHeld = true;
    up.mouseUp = true;
    w.Run(1, down);
    w.Run(1, up);
  }
  TestWorld w;
};

void ExpectNear(Rect got, Rect want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-2) << what;
  EXPECT_NEAR(got.y, want.y, 1e-2) << what;
  EXPECT_NEAR(got.width, want.width, 1e-2) << what;
  EXPECT_NEAR(got.height, want.height, 1e-2) << what;
}

TEST(Intro, CoversTheMenuWithThePosterTheTouchAreaAndTheCloseButton) {
  struct Case {
    int width, height;
    Rect poster, touchArea, closeButton;  // the button in GUI pixels, from the top left
  };
  const Case cases[] = {
      {800, 480, {44.444f, 30, 711.111f, 400}, {0.5f, 0.5f, 730.435f, 480}, {723.556f, 30, 66.667f, 66.667f}},
      {1280,
       720,
       {71.111f, 50, 1137.778f, 600},
       {0.5f, 0.5f, 1168.696f, 720},
       {1157.689f, 50, 106.667f, 106.667f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Menu m(Platform::Android, c.width, c.height);
    m.Open();
    EXPECT_EQ(m.intro().goster, 1);
    EXPECT_FALSE(m.MenuShown());
    ExpectNear(m.Poster().ScreenRect(), c.poster, "poster");
    ExpectNear(m.TouchArea().ScreenRect(), c.touchArea, "touch area");
    const auto drawn = m.Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, GuiDrawCommand::Kind::ImageButton);
    ASSERT_NE(drawn[0].picture, nullptr);
    EXPECT_EQ(drawn[0].picture->name, "IntroClose");
    EXPECT_EQ(drawn[0].backgroundColor.a, 0) << "only the button's picture shows";
    ExpectNear(drawn[0].rect, c.closeButton, "close button");
  }
}

TEST(Intro, OnAPhoneATouchBeginningOnTheTouchAreaClosesItAndOpensTheStorePage) {
  struct Case {
    const char* what;
    Platform platform;
    Vec2 at;  // pixels from the bottom left of an 800 x 480 screen
    TouchPhase phase;
    int rtrtr42;  // -1: never stored
    bool opens;
  };
  const Case cases[] = {
      {"the poster's middle", Platform::Android, {400, 240}, TouchPhase::Began, -1, true},
      {"an iPhone", Platform::IPhone, {400, 240}, TouchPhase::Began, -1, true},
      {"below the poster, still on the touch area", Platform::Android, {20, 10}, TouchPhase::Began, -1, true},
      // The close button reaches 7 pixels into the touch area; the frame sees the touch first.
      {"the close button's overlap", Platform::Android, {727, 420}, TouchPhase::Began, -1, true},
      {"the strip along the right edge", Platform::Android, {770, 200}, TouchPhase::Began, -1, false},
      {"a finger that only moves", Platform::Android, {400, 240}, TouchPhase::Moved, -1, false},
      {"the switch at 1", Platform::Android, {400, 240}, TouchPhase::Began, 1, true},
      {"the switch off", Platform::Android, {400, 240}, TouchPhase::Began, 0, false},
      {"desktop", Platform::Desktop, {400, 240}, TouchPhase::Began, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m(c.platform);
    if (c.rtrtr42 >= 0) m.w.prefs().SetInt("rtrtr42", c.rtrtr42);
    m.Open();
    m.Touch(c.at, c.phase);
    EXPECT_EQ(m.Links(), c.opens ? std::vector<std::string>{kIntroLink} : std::vector<std::string>{});
    EXPECT_EQ(m.intro().goster, c.opens ? 2 : 1);
    EXPECT_EQ(m.Poster().enabled(), !c.opens);
    EXPECT_EQ(m.TouchArea().enabled(), !c.opens);
    EXPECT_EQ(m.MenuShown(), c.opens);
    EXPECT_EQ(m.Drawn().empty(), c.opens) << "the close button goes with the intro";
  }
}

TEST(Intro, TheCloseButtonClosesItWithoutALinkAndTheNextVisitShowsItAgain) {
  struct Case {
    const char* what;
    Platform platform;
  };
  // On a phone the tap lands on the part of the button outside the touch area.
  for (const Case& c :
       {Case{"clicked on desktop", Platform::Desktop}, Case{"tapped on a phone", Platform::Android}}) {
    SCOPED_TRACE(c.what);
    Menu m(c.platform);
    m.Open();
    const Vec2 button(760, 480 - 63);
    if (c.platform == Platform::Desktop) {
      m.Click(button);
    } else {
      m.Tap(button);
    }
    EXPECT_EQ(m.intro().goster, 2);
    EXPECT_FALSE(m.Poster().enabled());
    EXPECT_FALSE(m.TouchArea().enabled());
    EXPECT_TRUE(m.MenuShown());
    EXPECT_TRUE(m.Links().empty());
    m.Touch({400, 240});
    EXPECT_TRUE(m.Links().empty()) << "a closed intro opens nothing";

    m.Open();
    EXPECT_EQ(m.intro().goster, 1);
    EXPECT_TRUE(m.Poster().enabled());
    EXPECT_FALSE(m.MenuShown());
  }
}

TEST(StoreButton, OnAPhoneEachTouchBeginningOnItOpensItsStorePage) {
  struct Case {
    const char* what;
    Platform platform;
    std::vector<Vec2> touches;
    int links;
  };
  // The prefab puts the button in the bottom right corner: x 642.7 … 789.3, y 10.7 … 84 at
  // 800 x 480.
  const Case cases[] = {
      {"one finger", Platform::Android, {{700, 40}}, 1},
      {"two fingers at once", Platform::IPhone, {{660, 30}, {770, 70}}, 2},
      {"beside it", Platform::Android, {{600, 40}}, 0},
      {"desktop", Platform::Desktop, {{700, 40}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m(c.platform);
    m.Open();
    m.Tap({760, 480 - 63});  // the intro's close button
    ASSERT_TRUE(m.MenuShown());
    InputSnapshot s = m.w.input;
    for (std::size_t i = 0; i < c.touches.size(); ++i)
      s.touches.push_back(haul::Touch{static_cast<int>(i) + 1, c.touches[i], {}, TouchPhase::Began});
    m.w.Run(1, s);
    EXPECT_EQ(m.Links(), std::vector<std::string>(static_cast<std::size_t>(c.links), kStoreLink));
    for (haul::Touch& t : s.touches) t.phase = TouchPhase::Stationary;
    m.w.Run(1, s);
    EXPECT_EQ(m.Links().size(), static_cast<std::size_t>(c.links)) << "a held finger opens nothing more";
  }
}

}  // namespace
