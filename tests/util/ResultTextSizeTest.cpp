// Screen texts sized with the screen's width, and the level's result label placed above the
// results panel's stars.
#include <gtest/gtest.h>

#include "haul/render/ScreenText.h"
#include "support/TestWorld.h"
#include "util/z_yazicozunurluk.h"

namespace {

using haul::testing::TestWorld;

// Checks the font size and placement that a sizing component gives the ScreenText beside it, first
// in this small scene and then in a shipped level. Both labels carry the component but differ in
// name, which decides whether the anchor is moved as well. The screen size is set on the world's
// input, and a frame must run before the results can be read.
constexpr const char* kTexts = R"({"objects": [
  {"name": "ResultLabel", "components": [{"type": "ScreenText", "anchor": [0.5, 0.9]}, {"type": "z_yazicozunurluk"}]},
  {"name": "ResultLabel2", "components": [{"type": "ScreenText", "anchor": [0.2, 0.3]}, {"type": "z_yazicozunurluk"}]}
]})";

TEST(ResultTextSize, FollowsTheWidthAndPlacesOnlyTheResultLabel) {
  struct Screen {
    int width, height, fontSize;
  };
  // The sizes fit 0.0275 of the width cut to a whole number: 1920 gives 52.8, so 52. The two
  // screens 1080 high have different sizes, which shows that the height plays no part.
  for (const Screen s : {Screen{400, 240, 11}, Screen{800, 480, 22}, Screen{1200, 700, 33},
                         Screen{1280, 720, 35}, Screen{1920, 1080, 52}, Screen{2400, 1080, 66}}) {
    // A fresh world for each screen keeps one size from carrying over to the next.
    TestWorld w;
    ASSERT_TRUE(w.LoadText(kTexts)) << w.loader().lastError();
    w.input.screenWidth = s.width;
    w.input.screenHeight = s.height;
    w.Run(1);
    const auto& label = w.Get<haul::ScreenText>("ResultLabel");
    EXPECT_EQ(label.fontSize, s.fontSize) << s.width;
    EXPECT_FLOAT_EQ(label.anchor.x, 0.5f);
    // 0.6993 is 1 / 1.43, the same fraction of the height that the pixel position below is checked
    // against.
    EXPECT_NEAR(label.anchor.y, 0.6993f, 1e-4f) << s.height;
    EXPECT_NEAR(label.ScreenPosition(s.width, s.height).y, static_cast<float>(s.height) / 1.43f, 0.01f);
    const auto& other = w.Get<haul::ScreenText>("ResultLabel2");
    EXPECT_EQ(other.fontSize, s.fontSize) << "any text is sized";
    EXPECT_EQ(other.anchor, haul::Vec2(0.2f, 0.3f)) << "only the result label is moved";
  }
}

TEST(ResultTextSize, FollowsAScreenThatChangesSize) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(kTexts));
  // The first frame sizes the text for the starting screen, so the second can pass only if the
  // size is worked out again later.
  w.Run(1);
  w.input.screenWidth = 800;
  w.Run(1);
  EXPECT_EQ(w.Get<haul::ScreenText>("ResultLabel").fontSize, 22);
}

TEST(ResultTextSize, ShippedResultsPanelLabelIsSizedWithTheScreen) {
  TestWorld w;
  w.input.screenWidth = 800;
  w.input.screenHeight = 480;
  w.Load("level_1");
  // The panel is made active before the frame so that the label's component gets to run in it.
  w.Object("GUIResults").SetActive(true);
  w.Run(1);
  const auto& label = w.Get<haul::ScreenText>("GUIResults/ResultLabel");
  EXPECT_EQ(label.fontSize, 22);
  EXPECT_EQ(label.referenceHeight, 0) << "the size is in the screen's own pixels";
  EXPECT_NEAR(label.anchor.y, 0.6993f, 1e-4f);
}

TEST(ResultTextSize, WithoutAScreenTextItSaysSo) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(R"({"objects": [{"name": "Bare", "components": [{"type": "z_yazicozunurluk"}]}]})"));
  w.Run(2);
  EXPECT_TRUE(w.log().Contains("z_yazicozunurluk on \"Bare\": there is no screen text"));
}

}  // namespace
