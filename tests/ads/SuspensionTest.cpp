// A shown interstitial holds the game as one does on a phone: no game frames, no game time,
// and the input is the advertisement's alone, until it is closed.
#include <gtest/gtest.h>

#include <string>

#include "AdsAssets.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

// The camera button of the test yard, under the corner where the close button comes.
constexpr Vec2 kCameraButton{1220, 660};

InputSnapshot Tap(const InputSnapshot& base, Vec2 at, TouchPhase phase) {
  return WithTouch(base, 0, at, phase);
}

class Suspension : public ::testing::Test {
 protected:
  // The test yard with an attempt count that shows its interstitial once it has loaded.
  void ShowAdvert() {
    w.prefs().SetInt("carpma", 1);
    w.Load("ads_yard");
    for (int frame = 0; frame < 200 && !w.ads().holdsScreen(); ++frame) w.Run(1);
    ASSERT_TRUE(w.ads().holdsScreen());
  }
  void Click(Vec2 at) {
    w.Run(1, Tap(w.input, at, TouchPhase::Began));
    w.Run(1, Tap(w.input, at, TouchPhase::Ended));
  }
  bool CameraSwitched() { return w.Object("CameraAbove").activeSelf(); }
  std::optional<Rect> CloseButton() { return w.ads().state().interstitial->closeButton; }

  TestWorld w{AdsAssets()};
};

TEST_F(Suspension, TheGameStandsStillAndAButtonUnderTheAdvertDoesNothing) {
  ShowAdvert();
  const Time before = w.engine().time();
  w.Run(30);
  Click(kCameraButton);  // at half a second: no close button there yet
  EXPECT_TRUE(w.ads().holdsScreen()) << "the close button's place closes nothing before it shows";
  EXPECT_FALSE(CameraSwitched());
  EXPECT_EQ(w.engine().time().time, before.time);
  EXPECT_EQ(w.engine().time().frameCount, before.frameCount);

  w.Run(100);
  ASSERT_TRUE(CloseButton());
  ASSERT_TRUE(CloseButton()->Contains(kCameraButton));
  Click(kCameraButton);  // the close button's click, not the camera's
  EXPECT_FALSE(w.ads().holdsScreen());
  EXPECT_TRUE(w.log().Contains("closed by the close button"));
  EXPECT_FALSE(CameraSwitched());
  EXPECT_EQ(w.engine().time().frameCount, before.frameCount);

  // The game goes on where it was.
  w.Run(1);
  EXPECT_EQ(w.engine().time().frameCount, before.frameCount + 1);
  EXPECT_NEAR(w.engine().time().time, before.time + 1.0 / 60, 1e-6);
  Click(kCameraButton);
  EXPECT_TRUE(CameraSwitched());
}

TEST_F(Suspension, TheCloseButtonComesAfterTwoSecondsAndEscapeClosesFromThen) {
  ShowAdvert();
  InputSnapshot escape = w.input;
  escape.keysDown[static_cast<std::size_t>(Key::Escape)] = true;
  w.Run(118);
  EXPECT_FALSE(CloseButton());
  w.Run(1, escape);
  EXPECT_TRUE(w.ads().holdsScreen()) << "Escape waits for the close button too";
  w.Run(2);
  const auto shown = w.ads().state().interstitial;
  ASSERT_TRUE(shown->closeButton);
  EXPECT_GE(shown->seconds, 2.0f);
  w.Run(1, escape);
  EXPECT_FALSE(w.ads().holdsScreen());
  EXPECT_TRUE(w.log().Contains("ads: interstitial 1: closed by Escape after 2.0"));
}

TEST_F(Suspension, TheCallToActionOpensTheCarKitsPageAndTheAdvertStays) {
  ShowAdvert();
  const Rect action = w.ads().state().interstitial->callToAction;
  Click(Vec2(action.x + action.width / 2, action.y + action.height / 2));
  EXPECT_TRUE(w.ads().holdsScreen());
  ASSERT_EQ(w.engine().openedUrls().size(), 1u);
  EXPECT_EQ(w.engine().openedUrls()[0], "https://carkit.example/");
}

}  // namespace
}  // namespace haul::testing
