// The car's screen controls: the steering wheel of the retained UI (its centre, the turn a
// dragged pointer gives it, the dead zone, the limit, the spring back and the turned picture)
// and the accelerator, the brake and the lever on phones and on the desktop.
#include <gtest/gtest.h>

#include <cmath>

#include "car/fren.h"
#include "car/gaz.h"
#include "car/steeringwheel.h"
#include "car/vites.h"
#include "haul/render/ScreenPicture.h"
#include "haul/ui/EventTrigger.h"
#include "haul/ui/UiImage.h"
#include "tests/car/CarYard.h"

namespace haul::testing {
namespace {

using caryard::Middle;
using caryard::Phone;

class CarControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    caryard::Load(world);
    world.Run(1, Phone({}));  // the controls start
  }
  steeringwheel& wheel() { return world.Get<steeringwheel>("CarControls/SteeringWheel"); }
  gaz& gas() { return world.Get<gaz>("CarControls/Gas"); }
  fren& brake() { return world.Get<fren>("CarControls/Brake"); }
  vites& lever() { return world.Get<vites>("CarControls/Lever"); }
  // A point `radius` pixels from the wheel's centre, `degrees` clockwise from straight up.
  Vec2 OnWheel(float degrees, float radius = 110) {
    const float a = glm::radians(degrees);
    return wheel().centerPoint + radius * Vec2(std::sin(a), std::cos(a));
  }
  void Finger(TouchPhase phase, Vec2 at, float dt = 1.0f / 60) {
    world.Run(1, Phone({Touch{1, at, {}, phase}}), dt);
  }

  TestWorld world;
};

TEST_F(CarControlsTest, TheWheelsCentreIsItsPicturesMiddleAndItHooksThreeEventsOnce) {
  const Rect r = world.Get<UiImage>("CarControls/SteeringWheel").ScreenRect();
  EXPECT_EQ(wheel().rectT, r);
  EXPECT_NEAR(wheel().centerPoint.x, r.x + r.width / 2, 1e-3f);
  EXPECT_NEAR(wheel().centerPoint.y, r.y + r.height / 2, 1e-3f);
  // The picture had no trigger: the wheel added one, with press, drag and release in order.
  const auto& entries = world.Get<EventTrigger>("CarControls/SteeringWheel").triggers;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].eventID, EventTriggerType::PointerDown);
  EXPECT_EQ(entries[1].eventID, EventTriggerType::Drag);
  EXPECT_EQ(entries[2].eventID, EventTriggerType::PointerUp);
  // A second hook-up appends to the same trigger.
  wheel().InitEventsSystem();
  EXPECT_EQ(world.Get<EventTrigger>("CarControls/SteeringWheel").triggers.size(), 6u);
  EXPECT_EQ(world.Object("CarControls/SteeringWheel").GetComponents<EventTrigger>().size(), 1u);
}

TEST_F(CarControlsTest, DraggingRoundTheCentreTurnsTheWheelByThePointersAngle) {
  Finger(TouchPhase::Began, OnWheel(5));
  EXPECT_TRUE(wheel().wheelBeingHeld);
  EXPECT_NEAR(wheel().wheelPrevAngle, 5, 1e-3f);
  // The finger moves 10 degrees a frame. Its angle is measured unsigned from straight up, the
  // same on both sides of the vertical line, so the frame a finger crosses that line (at the
  // top or the bottom) turns the wheel by nothing.
  const auto dragTo = [&](float from, float to) {
    const float step = to > from ? 10.0f : -10.0f;
    for (float a = from + step; step > 0 ? a <= to : a >= to; a += step)
      Finger(TouchPhase::Moved, OnWheel(a));
  };
  // Down the right side: clockwise, positive; the picture turns clockwise (negative rotation).
  dragTo(5, 65);
  EXPECT_NEAR(wheel().wheelAngle, 60, 1e-3f);
  dragTo(65, 175);
  EXPECT_NEAR(wheel().wheelAngle, 170, 1e-2f);
  EXPECT_NEAR(world.Get<UiImage>("CarControls/SteeringWheel").rotation, -170, 1e-2f);
  // On round the bottom, one frame lost there, and up the left side: still clockwise.
  dragTo(175, 255);
  EXPECT_NEAR(wheel().wheelAngle, 240, 1e-2f);
  // Round and round: it stops at the limit, however far the pointer goes.
  dragTo(255, 725);
  EXPECT_FLOAT_EQ(wheel().wheelAngle, wheel().maximumSteeringAngle);
  EXPECT_NEAR(wheel().GetClampedValue(), 1, 1e-6f);
  // Back the other way (across the top, one frame lost): it leaves the limit at once.
  dragTo(725, 695);
  EXPECT_NEAR(wheel().wheelAngle, wheel().maximumSteeringAngle - 20, 1e-2f);
  // Anticlockwise, round and round: down to the limit the other way.
  dragTo(695, -25);
  EXPECT_FLOAT_EQ(wheel().wheelAngle, -wheel().maximumSteeringAngle);
}

TEST_F(CarControlsTest, NearTheCentreThePointerTurnsNothingButStillMovesTheReference) {
  Finger(TouchPhase::Began, OnWheel(0));
  Finger(TouchPhase::Moved, OnWheel(45));
  ASSERT_NEAR(wheel().wheelAngle, 45, 1e-3f);
  Finger(TouchPhase::Moved, OnWheel(170, 15));  // 15 pixels out: inside the dead zone
  EXPECT_NEAR(wheel().wheelAngle, 45, 1e-3f);
  EXPECT_NEAR(wheel().wheelPrevAngle, 170, 1e-2f);
  // Out again at 160: the turn counts from 170 (10 anticlockwise), not from 45.
  Finger(TouchPhase::Moved, OnWheel(160));
  EXPECT_NEAR(wheel().wheelAngle, 35, 1e-2f);
}

TEST_F(CarControlsTest, LetGoTheWheelSpringsBackAndSnapsToTheCentre) {
  Finger(TouchPhase::Began, OnWheel(0));
  Finger(TouchPhase::Moved, OnWheel(100));
  // The release is a last drag where the finger lifts.
  Finger(TouchPhase::Ended, OnWheel(105));
  EXPECT_FALSE(wheel().wheelBeingHeld);
  EXPECT_NEAR(wheel().wheelAngle, 105 - wheel().wheelReleasedSpeed / 60, 1e-2f)
      << "and its first return step";
  world.Run(1, Phone({}), 0.2f);
  EXPECT_NEAR(wheel().wheelAngle, 105 - wheel().wheelReleasedSpeed / 60 - wheel().wheelReleasedSpeed * 0.2f,
              1e-2f);

  // 5 degrees left and a step of 10: exactly 0, not -5.
  wheel().wheelAngle = 5;
  wheel().wheelReleasedSpeed = 200;
  world.Run(1, Phone({}), 0.05f);
  EXPECT_EQ(wheel().wheelAngle, 0);
  EXPECT_EQ(world.Get<UiImage>("CarControls/SteeringWheel").rotation, 0);
  wheel().wheelAngle = -30;
  world.Run(1, Phone({}), 0.05f);
  EXPECT_NEAR(wheel().wheelAngle, -20, 1e-4f) << "from the left as from the right";
  // Held, it stays where the finger left it.
  Finger(TouchPhase::Began, OnWheel(0));
  world.Run(30, Phone({Touch{1, OnWheel(0), {}, TouchPhase::Stationary}}));
  EXPECT_NEAR(wheel().wheelAngle, -20, 1e-4f);
}

TEST_F(CarControlsTest, PedalsAnswerAnyTouchOnAPhoneAndTheMouseOrTheirKeyElsewhere) {
  const Vec2 g = Middle(world, "CarControls/Gas"), b = Middle(world, "CarControls/Brake");
  const auto alpha = [&](const char* path) { return world.Get<ScreenPicture>(path).color.a; };
  for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                           TouchPhase::Canceled}) {
    world.Run(1, Phone({Touch{2, g, {}, phase}}));
    EXPECT_EQ(gas().forward, 1) << static_cast<int>(phase);
    EXPECT_FLOAT_EQ(alpha("CarControls/Gas"), 0.35f);
    EXPECT_EQ(brake().brake, 0);
    EXPECT_FLOAT_EQ(alpha("CarControls/Brake"), 0.42f);
  }
  world.Run(1, Phone({Touch{2, g, {}, TouchPhase::Stationary}, Touch{3, b, {}, TouchPhase::Began}}));
  EXPECT_EQ(gas().forward + brake().brake, 2) << "both at once";
  InputSnapshot keys = Phone({});
  keys.keysHeld[static_cast<std::size_t>(Key::W)] = true;
  keys.mouseHeld = true;
  keys.mousePosition = b;
  world.Run(1, keys);
  EXPECT_EQ(gas().forward + brake().brake, 0) << "a phone reads touches only";

  InputSnapshot desktop;
  desktop.mouseHeld = true;
  desktop.mousePosition = g;
  world.Run(1, desktop);
  EXPECT_EQ(gas().forward, 1);
  EXPECT_FLOAT_EQ(alpha("CarControls/Gas"), 0.42f) << "the mouse leaves the picture as it is";
  desktop.mouseHeld = false;
  desktop.keysHeld[static_cast<std::size_t>(Key::S)] = true;
  world.Run(1, desktop);
  EXPECT_EQ(gas().forward, 0);
  EXPECT_EQ(brake().brake, 1) << "S holds the brake wherever the mouse is";
  desktop.keysHeld = {};
  desktop.keysHeld[static_cast<std::size_t>(Key::W)] = true;
  desktop.touches = {Touch{4, b, {}, TouchPhase::Began}};
  world.Run(1, desktop);
  EXPECT_EQ(gas().forward, 1);
  EXPECT_EQ(brake().brake, 0) << "a desktop reads no touches on the pedals";
}

TEST_F(CarControlsTest, TheLeverFlipsOnLiftedFingersOrTheMousePressAndShowsItsSide) {
  const Vec2 at = Middle(world, "CarControls/Lever");
  const auto picture = [&] { return world.Get<ScreenPicture>("CarControls/Lever").pictureName(); };
  EXPECT_EQ(picture(), "CarLeverDrive");
  for (TouchPhase phase :
       {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Canceled})
    world.Run(1, Phone({Touch{1, at, {}, phase}}));
  EXPECT_FALSE(lever().palancaReversa) << "only a lifted finger";
  world.Run(1, Phone({Touch{1, at, {}, TouchPhase::Ended}}));
  EXPECT_TRUE(lever().palancaReversa);
  EXPECT_EQ(picture(), "CarLeverReverse");
  world.Run(1, Phone({Touch{1, at, {}, TouchPhase::Ended}, Touch{2, at, {}, TouchPhase::Ended}}));
  EXPECT_TRUE(lever().palancaReversa) << "two fingers lifted in one frame flip it twice";

  InputSnapshot desktop;
  desktop.mouseHeld = desktop.mouseDown = true;
  desktop.mousePosition = at;
  world.Run(1, desktop);
  EXPECT_FALSE(lever().palancaReversa);
  EXPECT_EQ(picture(), "CarLeverDrive");
  desktop.mouseDown = false;
  world.Run(10, desktop);
  EXPECT_FALSE(lever().palancaReversa) << "held, it flips once";
}

}  // namespace
}  // namespace haul::testing
