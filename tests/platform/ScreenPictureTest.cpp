// Screen pictures: where the rectangle lands for an anchor and a screen size, and what a
// touch hits; with screen texts, how pixel sizes given for a reference height follow the screen.
#include <gtest/gtest.h>

#include "haul/render/ScreenPicture.h"
#include "haul/render/ScreenText.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

TEST(ScreenPicture, RectangleIsMeasuredFromTheAnchorAndHitTestsOnlyWhatIsShown) {
  TestWorld world;
  world.engine().SetScene("empty", {});
  world.engine().SetScreenSize(1280, 720);
  SceneObject* o = world.engine().CreateObject("pedal");
  auto* pic = o->AddComponent<ScreenPicture>();
  pic->anchor = Vec2(1, 0);  // bottom right
  pic->pixelInset = Rect{-200, 10, 100, 50};

  EXPECT_EQ(pic->ScreenRect(), (Rect{1080, 10, 100, 50}));
  EXPECT_EQ(pic->ScreenRect(800, 480), (Rect{600, 10, 100, 50}));

  struct Case {
    Vec2 point;
    bool hit;
  };
  const Case cases[] = {{{1080, 10}, true},  {{1179.9f, 59.9f}, true}, {{1180, 30}, false},
                        {{1100, 60}, false}, {{1079.9f, 30}, false},   {{1130, 9.9f}, false}};
  for (const auto& c : cases) EXPECT_EQ(pic->HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;

  pic->SetEnabled(false);
  EXPECT_FALSE(pic->HitTest({1100, 30})) << "a hidden picture is not hit";
  pic->SetEnabled(true);
  o->SetActive(false);
  EXPECT_FALSE(pic->HitTest({1100, 30}));
}

TEST(ScreenPicture, PixelsGivenForAReferenceHeightScaleWithTheScreensHeight) {
  TestWorld world;
  world.engine().SetScene("empty", {});
  SceneObject* o = world.engine().CreateObject("pedal");
  auto* pic = o->AddComponent<ScreenPicture>();
  pic->anchor = Vec2(1, 0);
  pic->pixelInset = Rect{-150, 30, 120, 200};
  pic->referenceHeight = 720;
  auto* text = o->AddComponent<ScreenText>();
  text->anchor = Vec2(0.5f, 1);
  text->pixelOffset = Vec2(0, -55);
  text->fontSize = 40;
  text->referenceHeight = 720;

  struct Case {
    int width, height;
    Rect rect;
    Vec2 textAt;
    float fontSize;
  };
  // The width only moves the anchor: a wider screen doesn't make the picture wider.
  const Case cases[] = {
      {1280, 720, {1130, 30, 120, 200}, {640, 665}, 40},
      {1920, 1080, {1695, 45, 180, 300}, {960, 997.5f}, 60},
      {800, 480, {700, 20, 80, 133.333f}, {400, 443.333f}, 26.667f},
      {1024, 768, {864, 32, 128, 213.333f}, {512, 709.333f}, 42.667f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const Rect r = pic->ScreenRect(c.width, c.height);
    EXPECT_NEAR(r.x, c.rect.x, 1e-3f);
    EXPECT_NEAR(r.y, c.rect.y, 1e-3f);
    EXPECT_NEAR(r.width, c.rect.width, 1e-3f);
    EXPECT_NEAR(r.height, c.rect.height, 1e-3f);
    const Vec2 at = text->ScreenPosition(c.width, c.height);
    EXPECT_NEAR(at.x, c.textAt.x, 1e-3f);
    EXPECT_NEAR(at.y, c.textAt.y, 1e-3f);
    EXPECT_NEAR(text->ScreenFontSize(c.height), c.fontSize, 1e-3f);
  }

  // Hit tests use the scaled rectangle of the screen the engine has.
  world.engine().SetScreenSize(1920, 1080);
  EXPECT_TRUE(pic->HitTest({1870, 330}));
  EXPECT_FALSE(pic->HitTest({1690, 100}));
  // Without a reference height the inset and the font are the screen's own pixels.
  pic->referenceHeight = 0;
  text->referenceHeight = 0;
  text->fontSize = 0;
  EXPECT_EQ(pic->ScreenRect(1920, 1080), (Rect{1770, 30, 120, 200}));
  EXPECT_EQ(text->ScreenPosition(1920, 1080), Vec2(960, 1025));
  EXPECT_EQ(text->ScreenFontSize(1080), 16) << "the default size";
}

}  // namespace
}  // namespace haul::testing
