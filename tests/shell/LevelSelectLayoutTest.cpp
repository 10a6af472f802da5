// The level selection's grid: where each slot lands on a screen, the slots left to the
// scene, and the page-turn arrows' touches.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "haul/render/ScreenPicture.h"
#include "shell/z_mainmenu_dizayn.h"
#include "support/TestWorld.h"

namespace {

using haul::Rect;
using haul::TouchPhase;
using haul::Vec2;
using haul::testing::TestWorld;
using haul::testing::WithTouch;

// One picture per slot named, each with a scene rectangle the grid may replace.
std::string Grid() {
  // The slot's name serves both as the object's name and as its tipoBoton, so a test can fetch a
  // picture by the slot it asks about. The scene's inset of 7, 8, 300, 40 equals none of the grid
  // rectangles expected below, so a replaced rectangle can be told from a kept one.
  std::string objects;
  for (const char* slot : {"l1", "l9", "y1", "lsonraki", "l20", "y21", "l21", "l22", "l23", "y22", "y23"}) {
    if (!objects.empty()) objects += ",";
    objects += std::string(R"({"name": ")") + slot + R"(", "components": [
      {"type": "ScreenPicture", "anchor": [0.25, 0.5], "pixelInset": [7, 8, 300, 40], "referenceHeight": 720},
      {"type": "z_mainmenu_dizayn", "tipoBoton": ")" +
               slot + R"("}]})";
  }
  return R"({"objects": [)" + objects + "]}";
}

// Compares the four values with a tolerance, since the expected ones are written to four decimals:
// 800 / 13 is 61.53846 and stands in the table as 61.5385.
void ExpectNear(const Rect& got, const Rect& want) {
  constexpr float kTolerance = 1e-3f;
  EXPECT_NEAR(got.x, want.x, kTolerance);
  EXPECT_NEAR(got.y, want.y, kTolerance);
  EXPECT_NEAR(got.width, want.width, kTolerance);
  EXPECT_NEAR(got.height, want.height, kTolerance);
}

// The expected rectangles are offsets from the anchor in the tested screen's pixels. Sizes follow
// the screen's width: a button is a thirteenth of it, so 800 gives 61.5385 and 1280 gives 98.4615,
// and the arrow is an eighth, so 800 gives 100 and 2400 gives 300. Heights come from the width
// too, which keeps both square.
TEST(LevelSelectLayout, SlotsTakeTheirGridRectangles) {
  struct Case {
    int width, height;
    const char* slot;
    Rect rect;
  };
  // For lsonraki at 800x480, x is 800 * 2 / 3 = 533.3333 and y is 480 / 2 - 480 / 14 = 205.7143;
  // its row at 2400x1080 is the same sum on a wider screen.
  const Case cases[] = {
      {800, 480, "l1", {-44.4444f, 492.6316f, 61.5385f, 61.5385f}},
      {800, 480, "y1", {-44.4444f, 457.1946f, 61.5385f, 22.8571f}},
      {800, 480, "lsonraki", {533.3333f, 205.7143f, 100, 100}},
      {1280, 720, "l9", {88.2759f, 554.5946f, 98.4615f, 98.4615f}},
      // The third row: six buttons with a rule, and a seventh strip under the free slot.
      {1280, 720, "l20", {640 + 1280 / 20.3f, 372, 98.4615f, 98.4615f}},
      {1280, 720, "y21", {640 + 1280 / 5.9f, 360 - 720 / 16.5f, 98.4615f, 36.5714f}},
      {2400, 1080, "lsonraki", {1600, 540 - 1080 / 14.0f, 300, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.slot);
    TestWorld w;
    ASSERT_TRUE(w.LoadText(Grid(), "main_menu")) << w.loader().lastError();
    w.input.screenWidth = c.width;
    w.input.screenHeight = c.height;
    // The scene gave a width of 300: the first frame already replaces it.
    w.Run(1);
    // The second check adds the anchor by hand: for l1 at 800x480, x is 200 - 44.4444 = 155.5556.
    // The sum has no factor for the scene's referenceHeight of 720, so a grid rectangle must come
    // out unscaled at heights of 480 and 1080 too.
    const auto& picture = w.Get<haul::ScreenPicture>(c.slot);
    ExpectNear(picture.pixelInset, c.rect);
    // In the screen's own pixels, measured from the anchor the scene chose.
    ExpectNear(picture.ScreenRect(),
               {static_cast<float>(c.width) * 0.25f + c.rect.x,
                static_cast<float>(c.height) * 0.5f + c.rect.y, c.rect.width, c.rect.height});
  }
}

// One world goes through all the sizes, so these slots must keep the scene's inset and
// referenceHeight across repeated frames and size changes, not just on the first frame.
TEST(LevelSelectLayout, SlotsWithoutARuleKeepTheSceneRectangleOnEveryScreen) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(Grid(), "main_menu2")) << w.loader().lastError();
  // The first pair is spelled out because it fixes the list's element type; the bare braces after
  // it could not be deduced alone.
  for (const auto& [width, height] : {std::pair{800, 480}, {1280, 720}, {1920, 1080}, {2400, 1080}}) {
    w.input.screenWidth = width;
    w.input.screenHeight = height;
    w.Run(1);
    for (const char* slot : {"l21", "l22", "l23", "y22", "y23"}) {
      SCOPED_TRACE(std::to_string(width) + " " + slot);
      const auto& picture = w.Get<haul::ScreenPicture>(slot);
      EXPECT_EQ(picture.pixelInset, (Rect{7, 8, 300, 40}));
      EXPECT_EQ(picture.referenceHeight, 720);
    }
    // A slot with a rule follows the new size in the same frame.
    EXPECT_NEAR(w.Get<haul::ScreenPicture>("l1").pixelInset.width, static_cast<float>(width) / 13.0f, 1e-3f);
  }
}

TEST(LevelSelectLayout, SlotsAreReadByNameOrNumberAndUnknownOnesAreRefused) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(R"({"objects": [
    {"name": "a", "components": [{"type": "z_mainmenu_dizayn", "tipoBoton": 23}]},
    {"name": "b", "components": [{"type": "z_mainmenu_dizayn", "tipoBoton": "y23"}]}]})"));
  // A number is a place in the enum, not a level: 23 gives lsonraki, not l23.
  EXPECT_EQ(w.Get<z_mainmenu_dizayn>("a").tipoBoton, level::lsonraki);
  EXPECT_EQ(w.Get<z_mainmenu_dizayn>("b").tipoBoton, level::y23);
  w.Run(1);  // no picture beside them: nothing to place, and the scene's maker hears of it
  int warnings = 0;
  for (const auto& line : w.log().lines())
    warnings += line.find("no screen picture to place") != std::string::npos;
  EXPECT_EQ(warnings, 2);

  // Each text goes into the JSON as it stands, quotes included, so 47 is tried as a number and the
  // other two as names. The last differs from lsonraki only by a capital, so names must match in
  // case.
  for (const char* bad : {R"("l24")", "47", R"("lSonraki")"}) {
    SCOPED_TRACE(bad);
    TestWorld refused;
    EXPECT_FALSE(refused.LoadText(std::string(R"({"objects": [{"name": "a", "components": [
      {"type": "z_mainmenu_dizayn", "tipoBoton": )") +
                                  bad + "}]}]}"));
    // The error has to name the field; otherwise a load refused for another reason, such as a slip
    // in the JSON, would pass as well.
    EXPECT_NE(refused.loader().lastError().find("tipoBoton"), std::string::npos)
        << refused.loader().lastError();
  }
}

TEST(LevelSelectLayout, MenuSlotRectCoversTheGridAndNothingElse) {
  int withRule = 0;
  // The count ends at y23, so a slot added after it in the enum would not be counted until this
  // bound moves.
  for (int v = 0; v <= static_cast<int>(level::y23); ++v)
    if (MenuSlotRect(static_cast<level>(v), 800, 480)) ++withRule;
  // Twenty buttons, the arrow and 21 stars strips make 42. There is one strip more than buttons
  // because y21 has a rule while l21 has none.
  EXPECT_EQ(withRule, 20 + 1 + 21);
  for (int outside : {-1, 47, 99})
    EXPECT_FALSE(MenuSlotRect(static_cast<level>(outside), 800, 480)) << outside;
}

// The two arrows as the pages hold them: the page turn and the other-page button on one picture.
constexpr const char* kArrow = R"({"objects": [{"name": "Arrow", "components": [
  {"type": "ScreenPicture", "anchor": [0, 0], "pixelInset": [100, 100, 50, 50]},
  {"type": "TURN"}]}]})";

TEST(LevelSelectLayout, PageTurnsActOnTouchesThatBeginOnTheArrowOnPhonesOnly) {
  struct Case {
    const char* turn;
    haul::Platform platform;
    TouchPhase phase;
    Vec2 at;
    bool mouse;  // a left click there instead of the touch
    const char* loads;
  };
  // With the anchor at 0, 0 the picture spans 100 to 150 both ways. The first point is its centre;
  // the second misses it by ten pixels on the left, at a height that would fit.
  const Vec2 on{125, 125}, off{90, 125};
  const Case cases[] = {
      {"z_sonraki", haul::Platform::Android, TouchPhase::Began, on, false, "main_menu2"},
      {"z_oncekki", haul::Platform::IPhone, TouchPhase::Began, on, false, "main_menu"},
      {"z_sonraki", haul::Platform::Android, TouchPhase::Moved, on, false, ""},
      {"z_sonraki", haul::Platform::Android, TouchPhase::Stationary, on, false, ""},
      {"z_oncekki", haul::Platform::Android, TouchPhase::Ended, on, false, ""},
      {"z_sonraki", haul::Platform::Android, TouchPhase::Began, off, false, ""},
      {"z_sonraki", haul::Platform::Desktop, TouchPhase::Began, on, true, ""},
      {"z_oncekki", haul::Platform::Editor, TouchPhase::Began, on, true, ""},
      {"z_sonraki", haul::Platform::Desktop, TouchPhase::Began, on, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.turn) + " " + std::string(haul::PlatformName(c.platform)) + " phase " +
                 std::to_string(static_cast<int>(c.phase)) + (c.mouse ? " mouse" : ""));
    TestWorld w;
    std::string scene = kArrow;
    // The 4 is the length of TURN, which occurs once in the template.
    scene.replace(scene.find("TURN"), 4, c.turn);
    ASSERT_TRUE(w.LoadText(scene, "main_menu")) << w.loader().lastError();
    haul::InputSnapshot input;
    input.platform = c.platform;
    if (c.mouse) {
      input.mouseDown = input.mouseHeld = true;
      input.mousePosition = c.at;
    } else {
      input = WithTouch(input, 0, c.at, c.phase);
    }
    w.Run(1, input);
    // A turn only asks for its page during the frame, so the request is read from pendingScene;
    // rows that must not turn expect none.
    EXPECT_EQ(w.engine().pendingScene(), c.loads);
  }
}

TEST(LevelSelectLayout, TwoTouchesBeginningOnTheArrowTogetherAskForTheSamePage) {
  TestWorld w;
  std::string scene = kArrow;
  scene.replace(scene.find("TURN"), 4, "z_sonraki");
  ASSERT_TRUE(w.LoadText(scene, "main_menu"));
  haul::InputSnapshot input;
  input.platform = haul::Platform::Android;
  // Both points lie inside the 100 to 150 square, under separate touch ids.
  input = WithTouch(WithTouch(input, 0, {110, 110}, TouchPhase::Began), 1, {140, 140}, TouchPhase::Began);
  w.Run(1, input);
  EXPECT_EQ(w.engine().pendingScene(), "main_menu2");
  // The page asked for becomes the current scene in this next frame, not in the one that took the
  // touches.
  w.Run(1, input);
  EXPECT_EQ(w.engine().sceneName(), "main_menu2");
}

}  // namespace
