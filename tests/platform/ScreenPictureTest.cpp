// Screen pictures: where the rectangle lands for an anchor and a screen size, and what a
// touch hits.
#include <gtest/gtest.h>

#include "haul/render/ScreenPicture.h"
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

}  // namespace
}  // namespace haul::testing
