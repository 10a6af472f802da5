// The one press rule every on-screen button shares: which touches count on a phone, what
// the mouse does elsewhere, and that presses are counted, not just seen.
#include <gtest/gtest.h>

#include <vector>

#include "haul/render/PicturePress.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

TEST(PicturePress, CountsTheTouchesOrTheButtonThatTheRuleNames) {
  TestWorld world;
  world.engine().SetScene("empty", {});
  auto* button = world.engine().CreateObject("button")->AddComponent<ScreenPicture>();
  // With this rectangle (120, 120) lies on the picture and (300, 300) lies off it.
  button->pixelInset = Rect{100, 100, 50, 50};
  const Vec2 on(120, 120), off(300, 300);

  // Leaves the mouse fields at their defaults, so any press counted comes from the touches.
  const auto phone = [](std::vector<Touch> touches) {
    InputSnapshot s;
    s.platform = Platform::Android;
    s.touches = std::move(touches);
    return s;
  };
  // Does not set the platform, so these cases rely on a snapshot's default platform not being a
  // phone.
  const auto desktop = [](bool down, bool held, Vec2 at, std::vector<Touch> touches = {}) {
    InputSnapshot s;
    s.mouseDown = down;
    s.mouseHeld = held;
    s.mousePosition = at;
    s.touches = std::move(touches);
    return s;
  };
  const Touch began{1, on, {}, TouchPhase::Began}, ended{2, on, {}, TouchPhase::Ended},
      resting{3, on, {}, TouchPhase::Stationary}, canceled{4, on, {}, TouchPhase::Canceled},
      elsewhere{5, off, {}, TouchPhase::Began};
  // Each rule pairs the touch phase that counts on a phone with what counts elsewhere: the
  // button's down edge, the button held, or the touches themselves.
  constexpr PressRule kTap{TouchPress::Began, DesktopPress::ButtonDown};
  constexpr PressRule kLift{TouchPress::Ended, DesktopPress::ButtonDown};
  constexpr PressRule kHold{TouchPress::AnyPhase, DesktopPress::ButtonHeld};
  constexpr PressRule kTouchOnly{TouchPress::Began, DesktopPress::Touches};

  struct Case {
    const char* what;
    InputSnapshot input;
    PressRule rule;
    int presses;
  };
  // Each row changes one thing about the input or the rule. Counts above 1 matter: two fingers
  // landing in one frame are two presses, and four touches in different phases are four holds.
  const Case cases[] = {
      {"a touch beginning on it", phone({began}), kTap, 1},
      {"two beginning in one frame count twice", phone({began, Touch{6, on, {}, TouchPhase::Began}}), kTap,
       2},
      {"resting, lifted or cancelled is no tap", phone({ended, resting, canceled}), kTap, 0},
      {"a touch beginning elsewhere", phone({elsewhere}), kTap, 0},
      {"lifted over it", phone({began, ended}), kLift, 1},
      {"a cancelled touch is not lifted", phone({canceled}), kLift, 0},
      {"held in any phase", phone({began, ended, resting, canceled}), kHold, 4},
      {"a phone ignores the mouse",
       [&] {
         // Starts from a mouse press that would count on a desktop and changes just the platform,
         // so the 0 is due to the phone rule.
         InputSnapshot s = desktop(true, true, on);
         s.platform = Platform::Android;
         return s;
       }(),
       kTap, 0},
      {"desktop: the press over it", desktop(true, true, on), kTap, 1},
      {"desktop: held but pressed before", desktop(false, true, on), kTap, 0},
      {"desktop: the press elsewhere", desktop(true, true, off), kTap, 0},
      {"desktop: touches are not read", desktop(false, false, off, {began, ended}), kLift, 0},
      {"desktop: held over it", desktop(false, true, on), kHold, 1},
      {"desktop: touches as on a phone", desktop(true, true, on, {began}), kTouchOnly, 1},
      {"desktop: no touch, no press, whatever the button", desktop(true, true, on), kTouchOnly, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PressesOn(button, c.input, c.rule), c.presses) << c.what;

  // A missing picture takes no presses, so callers need not check the pointer first.
  EXPECT_EQ(PressesOn(nullptr, phone({began}), kTap), 0) << "no picture";
  // Done last because the picture stays disabled from here on. The same touch counted 1 in the
  // table while it was enabled.
  button->SetEnabled(false);
  EXPECT_EQ(PressesOn(button, phone({began}), kTap), 0) << "a hidden picture";
}

}  // namespace
}  // namespace haul::testing
