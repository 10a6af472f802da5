// The camera button: taps that begin on it alternate the two views, coming back to the
// follow camera at 12 m and 5.5 m; two taps in a frame switch twice; a counter outside 0..1
// only counts.
#include <gtest/gtest.h>

#include <limits>

#include "haul/render/FollowCamera.h"
#include "support/TestWorld.h"
#include "trailer/k_CameraControlyeni.h"

namespace {

using haul::Touch;
using haul::TouchPhase;
using haul::Vec2;
using haul::testing::TestWorld;

// Above starts inactive so that exactly one of the two views shows at first. The picture and its
// control sit on the same object, which the control names as its own picture.
constexpr const char* kScene = R"({"objects": [
  {"name": "Truck"},
  {"name": "Main", "components": [{"type": "Camera"}, {"type": "FollowCamera", "target": "Truck"}]},
  {"name": "Above", "active": false, "components": [{"type": "Camera"}]},
  {"name": "Button", "components": [
    {"type": "ScreenPicture", "texture": "ButtonCamera", "anchor": [0, 0], "pixelInset": [100, 100, 80, 80]},
    {"type": "k_CameraControlyeni", "cameramain": "Main", "camerayukari": "Above", "guitexture_camera": "Button"}
  ]}
]})";

// The middle of the picture, which covers 100 to 180 both ways; 5 pixels further on is still
// inside it, while (600, 600) is well off.
const Vec2 kOn(140, 140);

class CameraControlTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test looks for objects in a
  // scene that was refused.
  void SetUp() override { ASSERT_TRUE(world.LoadText(kScene)) << world.loader().lastError(); }
  // Runs one frame with just these touches. Nothing lifts the finger afterwards, so two calls with
  // Began are two taps, even with the same finger id.
  void Tap(std::vector<Touch> touches) {
    haul::InputSnapshot s;
    s.touches = std::move(touches);
    world.Run(1, s);
  }
  bool MainShown() { return world.Object("Main").activeSelf(); }
  bool AboveShown() { return world.Object("Above").activeSelf(); }
  k_CameraControlyeni& button() { return world.Get<k_CameraControlyeni>("Button"); }
  haul::FollowCamera& follow() { return world.Get<haul::FollowCamera>("Main"); }
  TestWorld world;
};

TEST_F(CameraControlTest, TapsAlternateTheViewsAndComeBackAtTwelveAndFiveAndAHalf) {
  // Each touch lacks one condition: the first is on the picture but does not begin there, the
  // second begins but is off it.
  Tap({Touch{0, kOn, {}, TouchPhase::Moved}, Touch{1, Vec2(600, 600), {}, TouchPhase::Began}});
  EXPECT_TRUE(MainShown()) << "only a touch that begins on the picture counts";
  EXPECT_EQ(button().degertik, 0);

  Tap({Touch{0, kOn, {}, TouchPhase::Began}});
  EXPECT_FALSE(MainShown());
  EXPECT_TRUE(AboveShown());
  EXPECT_EQ(button().degertik, 1);
  EXPECT_FLOAT_EQ(follow().distance, 10) << "the scene's values until the way back";

  Tap({Touch{0, kOn, {}, TouchPhase::Stationary}});
  EXPECT_TRUE(AboveShown()) << "a resting finger does nothing";
  Tap({Touch{0, kOn, {}, TouchPhase::Began}});
  EXPECT_TRUE(MainShown());
  EXPECT_FALSE(AboveShown());
  EXPECT_EQ(button().degertik, 0);
  EXPECT_FLOAT_EQ(follow().distance, 12);
  EXPECT_FLOAT_EQ(follow().height, 5.5f);
}

TEST_F(CameraControlTest, TwoTapsInAFrameSwitchTwice) {
  Tap({Touch{0, kOn, {}, TouchPhase::Began}, Touch{1, kOn + Vec2(5, 5), {}, TouchPhase::Began}});
  EXPECT_TRUE(MainShown());
  EXPECT_FALSE(AboveShown());
  EXPECT_EQ(button().degertik, 0);
  // The distance tells two switches from none: views and counter end as they started either way,
  // but only the way back sets 12.
  EXPECT_FLOAT_EQ(follow().distance, 12);
}

TEST_F(CameraControlTest, ACounterOutsideZeroAndOneOnlyCounts) {
  // Two taps take the counter from 2 through 3 to 4, and neither touches the views.
  button().degertik = 2;
  Tap({Touch{0, kOn, {}, TouchPhase::Began}});
  Tap({Touch{0, kOn, {}, TouchPhase::Began}});
  EXPECT_EQ(button().degertik, 4);
  EXPECT_TRUE(MainShown());
  EXPECT_FALSE(AboveShown());

  // One more would overflow a signed 32-bit counter, so this pins down that the count stops there.
  button().degertik = std::numeric_limits<std::int32_t>::max();
  Tap({Touch{0, kOn, {}, TouchPhase::Began}});
  EXPECT_EQ(button().degertik, std::numeric_limits<std::int32_t>::max()) << "at the top it stays";
  EXPECT_TRUE(MainShown());
}

}  // namespace
