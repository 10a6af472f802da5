// The frame-rate displays: the mean of the frames' rates over each interval, on the screen
// text, for both classes that show it.
#include <gtest/gtest.h>

#include <string>

#include "haul/render/ScreenText.h"
#include "support/TestWorld.h"
#include "util/fps.h"
#include "util/k_fps_goster.h"

namespace {

using haul::testing::TestWorld;

// Runs the same checks against two display components, the test parameter being the component type
// name that SetUp splices into the scene's JSON. Each test feeds frames of chosen lengths and
// reads the figure back from the ScreenText on the same object. That text stays empty until the
// first interval is complete, so an empty string means no figure yet.
class FrameRateDisplay : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        w.LoadText(R"({"objects": [{"name": "Fps", "components": [{"type": "ScreenText"}, {"type": ")" +
                   GetParam() + R"("}]}]})"))
        << w.loader().lastError();
  }
  const std::string& Shown() { return w.Get<haul::ScreenText>("Fps").text; }
  TestWorld w;
};

TEST_P(FrameRateDisplay, ShowsSixtyAfterHalfASecondAtSixtyFrames) {
  // 29 frames at 60 a second are 0.483 s. The next step runs two frames, not one, so that rounding
  // in the summed 1/60 s steps cannot leave the interval just short.
  w.Run(29);
  EXPECT_EQ(Shown(), "") << "not yet half a second";
  w.Run(2);
  EXPECT_EQ(Shown(), "60.00");
  w.Run(60);
  EXPECT_EQ(Shown(), "60.00");
}

TEST_P(FrameRateDisplay, ShowsTheMeanOfTheFramesRatesOverTheInterval) {
  // Two frames at 8 a second, four at 16: 0.5 s in all, rates averaging 80 / 6.
  w.Run(2, 0.125f);
  w.Run(3, 0.0625f);
  EXPECT_EQ(Shown(), "");
  w.Run(1, 0.0625f);
  EXPECT_EQ(Shown(), "13.33");
  // The next interval starts afresh: its frames alone count.
  w.Run(4, 0.125f);
  // Had the earlier frames been carried over, the mean would be (80 + 4 × 8) / 10 = 11.20.
  EXPECT_EQ(Shown(), "8.00");
}

TEST_P(FrameRateDisplay, CountsRealFramesAtAnyTimeScaleAndHoldsItsFigureWhilePaused) {
  // Frame times in powers of two add up exactly.
  w.engine().SetTimeScale(0.5f);
  // At half speed 63 frames make 0.492 s of game time, and the 64th brings it to exactly 0.5.
  w.Run(63, 1.0f / 64);
  EXPECT_EQ(Shown(), "");
  w.Run(1, 1.0f / 64);
  EXPECT_EQ(Shown(), "64.00") << "half speed: the interval lasts a real second, the rate is the real one";
  w.engine().SetTimeScale(0);
  w.Run(100, 1.0f / 32);
  EXPECT_EQ(Shown(), "64.00") << "paused frames have no rate of their own";
  w.engine().SetTimeScale(1);
  // 16 / 32 is a whole 0.5 s interval on its own, so the paused frames must have added neither
  // time nor rates to it.
  w.Run(16, 1.0f / 32);
  EXPECT_EQ(Shown(), "32.00");
}

TEST_P(FrameRateDisplay, WithoutAScreenTextItSaysSoAndSwitchesOff) {
  ASSERT_TRUE(
      w.LoadText(R"({"objects": [{"name": "Bare", "components": [{"type": ")" + GetParam() + R"("}]}]})"));
  w.Run(2);
  EXPECT_TRUE(w.log().Contains(GetParam() + " on \"Bare\": the frame-rate display needs a screen text"));
  EXPECT_FALSE(w.Object("Bare").behaviours().front()->enabled());
}

INSTANTIATE_TEST_SUITE_P(BothClasses, FrameRateDisplay, ::testing::Values("k_fps_goster", "fps"));

TEST(FrameRateDisplayFields, TakeTheirDefaultsAndSceneValues) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(R"({"objects": [
    {"name": "A", "components": [{"type": "ScreenText"}, {"type": "k_fps_goster"}]},
    {"name": "B", "components": [{"type": "ScreenText"}, {"type": "fps", "updateInterval": 0.25}]}]})"));
  EXPECT_FLOAT_EQ(w.Get<k_fps_goster>("A").updateInterval, 0.5f);
  w.Run(16);
  // The 16 frames take 0.267 s, enough for B's 0.25 s interval but not for A's 0.5, which has
  // about 0.233 s left.
  EXPECT_NEAR(w.Get<k_fps_goster>("A").timeleft, 0.5f - 16.0f / 60, 1e-5f)
      << "from the interval, when it starts";
  EXPECT_EQ(w.Get<haul::ScreenText>("B").text, "60.00");
  EXPECT_EQ(w.Get<haul::ScreenText>("A").text, "");
}

}  // namespace
