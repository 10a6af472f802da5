// The ways into the car kit and out of it: the home page's button, the kit's home button and
// the back key.
#include <gtest/gtest.h>

#include "haul/render/ScreenPicture.h"
#include "support/MenuTaps.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

Vec2 Middle(TestWorld& world, std::string_view path) {
  const Rect r = world.Get<ScreenPicture>(path).ScreenRect();
  return Vec2(r.x + r.width / 2, r.y + r.height / 2);
}

TEST(CarKitDoor, TheHomePagesButtonOpensTheKitWhoseButtonAndBackKeyLeadHome) {
  TestWorld world;
  world.input.platform = Platform::Android;
  world.Load("anasayfa");
  world.Run(2);
  // While the intro poster is up the page, the kit's button with it, is hidden.
  EXPECT_FALSE(world.Object("HomePage").activeInHierarchy());
  Tap(world, Middle(world, "HomePage/CarKitButton"));
  EXPECT_EQ(world.engine().pendingScene(), "");
  world.Object("Intro").SetActive(false);
  world.Object("HomePage").SetActive(true);
  world.Run(1);
  Tap(world, Middle(world, "HomePage/CarKitButton"));
  world.Run(1);
  EXPECT_EQ(world.engine().sceneName(), "carkit");

  world.Run(2);
  Tap(world, Middle(world, "CarControls/HomeButton"));
  world.Run(1);
  EXPECT_EQ(world.engine().sceneName(), "anasayfa");

  world.Load("carkit");
  InputSnapshot back;
  back.platform = Platform::Android;
  back.keysDown[static_cast<std::size_t>(Key::Escape)] = true;
  world.Run(1, back);
  world.Run(1);
  EXPECT_EQ(world.engine().sceneName(), "anasayfa") << "the phone's back key";

  // On a desktop the mouse's press does it.
  world.input.platform = Platform::Desktop;
  world.Load("carkit");
  world.Run(1);
  InputSnapshot click;
  click.mouseDown = click.mouseHeld = true;
  click.mousePosition = Middle(world, "CarControls/HomeButton");
  world.Run(1, click);
  world.Run(1);
  EXPECT_EQ(world.engine().sceneName(), "anasayfa");
}

}  // namespace
}  // namespace haul::testing
