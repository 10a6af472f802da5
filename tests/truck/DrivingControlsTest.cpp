// The driving screen's controls: the pedals and the lever on phones and on desktop, and the
// touch and mouse steering wheels (geometry, grabbing, turning, limits, the return to the
// centre and the rotated drawing).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "haul/render/ScreenPicture.h"
#include "haul/render/ScreenText.h"
#include "support/DrivingScreen.h"
#include "support/TestWorld.h"
#include "truck/k_PalancaCambios.h"
#include "truck/k_PedalAcelerador.h"
#include "truck/k_PedalFreno.h"
#include "truck/t_kontrol.h"
#include "truck/t_kontrolmobile.h"

namespace {

using namespace haul::testing::yard;

using haul::InputSnapshot;
using haul::Key;
using haul::Platform;
using haul::Touch;
using haul::TouchPhase;
using haul::Vec2;
using haul::testing::TestWorld;

// The mouse wheel starts inactive, so the touch wheel is the one thing drawn until a test switches
// the other on.
constexpr const char* kControls = R"({"objects": [
  {"prefab": "DrivingControls", "name": "GUIGameControls"},
  {"name": "Angle", "components": [{"type": "ScreenText"}]},
  {"name": "MouseWheel", "active": false, "components": [{"type": "t_kontrol", "kolguitext": "Angle", "wheelTexture": "SteeringWheel"}]}
]})";

// Tests feed input snapshots frame by frame and read the controls' fields afterwards. The first
// frame, with no touches, belongs to the setup: wheelCenter and wheelPosition are filled there,
// and the tests place their fingers relative to them.
class DrivingControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.LoadText(kControls)) << world.loader().lastError();
    world.Run(1, Phone({}));  // Start lays the wheels out
  }

  k_PedalAcelerador& gas() { return world.Get<k_PedalAcelerador>("GUIGameControls/gaz"); }
  k_PedalFreno& brake() { return world.Get<k_PedalFreno>("GUIGameControls/fren"); }
  k_PalancaCambios& lever() { return world.Get<k_PalancaCambios>("GUIGameControls/kol"); }
  t_kontrolmobile& wheel() { return world.Get<t_kontrolmobile>("GUIGameControls/lastik"); }
  // The gas picture's opacity shows its state: 0.35 while pressed and 0.42 when not.
  float GasAlpha() { return world.Get<haul::ScreenPicture>("GUIGameControls/gaz").color.a; }

  TestWorld world;
};

TEST_F(DrivingControlsTest, PedalsOnAPhoneAnswerEveryTouchPhaseAndNothingElse) {
  // Ended and Canceled count as pressed too: a finger still holds the pedal down in the frame that
  // reports its lifting.
  for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                           TouchPhase::Canceled}) {
    world.Run(1, Phone({Touch{3, kGas, {}, phase}}));
    EXPECT_EQ(gas().forward, 1) << static_cast<int>(phase);
    EXPECT_FLOAT_EQ(GasAlpha(), 0.35f);
    EXPECT_EQ(brake().brake, 0);
  }
  // The pedal is a switch and not a sum. A value of 2 would double the truck's torque, which is
  // multiplied by it.
  world.Run(1, Phone({Touch{1, kGas, {}, TouchPhase::Moved},
                      Touch{2, kGas + Vec2(10, 10), {}, TouchPhase::Began}}));
  EXPECT_EQ(gas().forward, 1) << "two fingers still make 1";
  world.Run(1, Phone({Touch{1, kGas, {}, TouchPhase::Stationary}, Touch{2, kBrake, {}, TouchPhase::Began}}));
  EXPECT_EQ(gas().forward, 1);
  EXPECT_EQ(brake().brake, 1) << "both pedals at once";

  // The W key and a mouse held on the brake would press both pedals on desktop; here neither may.
  InputSnapshot keysAndMouse = Phone({});
  keysAndMouse.keysHeld[static_cast<std::size_t>(Key::W)] = true;
  keysAndMouse.mouseHeld = true;
  keysAndMouse.mousePosition = kBrake;
  world.Run(1, keysAndMouse);
  EXPECT_EQ(gas().forward, 0) << "a phone reads touches only";
  EXPECT_EQ(brake().brake, 0);
  EXPECT_FLOAT_EQ(GasAlpha(), 0.42f);
}

TEST_F(DrivingControlsTest, PedalsOnDesktopAnswerTheMouseAndTheirKeys) {
  InputSnapshot s;
  // A fresh snapshot stands for desktop, unlike the ones made by Phone.
  s.touches = {Touch{0, kGas, {}, TouchPhase::Began}};
  world.Run(1, s);
  EXPECT_EQ(gas().forward, 0) << "desktop reads no touches";

  s = InputSnapshot{};
  s.mouseHeld = true;
  s.mousePosition = kGas;
  s.keysHeld[static_cast<std::size_t>(Key::W)] = true;
  // The mouse is on the gas, so the key alone must account for the brake.
  s.keysHeld[static_cast<std::size_t>(Key::S)] = true;
  world.Run(1, s);
  EXPECT_EQ(gas().forward, 1);
  EXPECT_EQ(brake().brake, 1) << "S presses the brake wherever the mouse is";
  EXPECT_FLOAT_EQ(GasAlpha(), 0.35f);

  s.keysHeld = {};
  s.mousePosition = Vec2(640, 400);
  world.Run(1, s);
  EXPECT_EQ(gas().forward, 0) << "back to 0 the first frame nothing presses";
  EXPECT_EQ(brake().brake, 0);
  EXPECT_FLOAT_EQ(GasAlpha(), 0.42f);
}

// Unlike the pedals, the lever keeps its state between frames, so each check builds on the toggles
// before it.
TEST_F(DrivingControlsTest, LeverTogglesOnLiftedFingersAndOnTheMousePress) {
  const auto reverse = [&] { return lever().palancaReversa; };
  const auto picture = [&] { return world.Get<haul::ScreenPicture>("GUIGameControls/kol").texture; };
  const haul::Picture forwardPicture = picture();
  for (TouchPhase phase :
       {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Canceled}) {
    world.Run(1, Phone({Touch{1, kLever, {}, phase}}));
    EXPECT_FALSE(reverse()) << "only a lifted finger toggles, not phase " << static_cast<int>(phase);
  }
  world.Run(1, Phone({Touch{1, kLever, {}, TouchPhase::Ended}}));
  EXPECT_TRUE(reverse());
  EXPECT_EQ(picture(), lever().texturaReverse);
  // The state goes from true to false and back within one frame, so each lifted finger is handled
  // by itself.
  world.Run(1, Phone({Touch{1, kLever, {}, TouchPhase::Ended}, Touch{2, kLever, {}, TouchPhase::Ended}}));
  EXPECT_TRUE(reverse()) << "two fingers lifted together toggle twice";
  world.Run(1, Phone({Touch{1, kGas, {}, TouchPhase::Ended}}));
  EXPECT_TRUE(reverse()) << "lifted elsewhere";

  InputSnapshot s;
  // The lever is in reverse at this point, so this press brings it back to forward, and the
  // picture with it.
  s.mouseHeld = true;
  s.mouseDown = true;
  s.mousePosition = kLever;
  world.Run(1, s);
  EXPECT_FALSE(reverse());
  EXPECT_EQ(picture(), forwardPicture);
  // Button still held, but no longer newly pressed: five such frames would leave the lever toggled
  // if it looked at mouseHeld.
  s.mouseDown = false;
  world.Run(5, s);
  EXPECT_FALSE(reverse()) << "a held button toggles once, at the press";
}

TEST_F(DrivingControlsTest, TouchWheelIsLaidOutFromTheScreenHeightAtTheStart) {
  const t_kontrolmobile& w = wheel();
  EXPECT_FLOAT_EQ(w.wheelPosition.x, 5);
  EXPECT_FLOAT_EQ(w.wheelPosition.y, 355);
  EXPECT_NEAR(w.wheelPosition.width, 369.2308f, 1e-3f);
  EXPECT_NEAR(w.wheelPosition.height, 369.2308f, 1e-3f);
  EXPECT_NEAR(w.wheelCenter.x, 189.6154f, 1e-3f);
  EXPECT_NEAR(w.wheelCenter.y, 180.3846f, 1e-3f);
  EXPECT_FLOAT_EQ(w.wheelFreeSpeed, 600);
}

// Angles are measured from straight up around wheelCenter, and clockwise turns make the wheel's
// angle negative. The hold is tied to the finger's id, not to its place, from the moment it begins
// on the wheel until it lifts.
TEST_F(DrivingControlsTest, TouchWheelIsGrabbedOnlyByAFingerThatBeginsOnIt) {
  const Vec2 c = wheel().wheelCenter;
  const Vec2 outside(700, 300);
  world.Run(1, Phone({Touch{1, outside, {}, TouchPhase::Began}}));
  // The finger is on the wheel now, but its Began was elsewhere, and a move does not grab.
  world.Run(1, Phone({Touch{1, c + Vec2(0, 100), {}, TouchPhase::Moved}}));
  EXPECT_FALSE(wheel().wheelBeingHeld) << "slid in from outside";
  world.Run(1, Phone({Touch{1, c + Vec2(0, 100), {}, TouchPhase::Ended}}));

  world.Run(1, Phone({Touch{4, c + Vec2(0, 100), {}, TouchPhase::Began}}));
  ASSERT_TRUE(wheel().wheelBeingHeld);
  EXPECT_EQ(wheel().touchId, 4);
  EXPECT_NEAR(wheel().wheelTempAngle, 0, 1e-4);
  // A quarter turn clockwise, ending far outside the square, with another finger beginning
  // on the wheel meanwhile: only the holding finger counts.
  world.Run(1, Phone({Touch{4, c + Vec2(100, 0), {}, TouchPhase::Moved},
                      Touch{5, c + Vec2(-100, 0), {}, TouchPhase::Began}}));
  EXPECT_NEAR(wheel().angle, -90, 1e-3);
  EXPECT_EQ(wheel().touchId, 4);
  // Down and to the right at 45 degrees is 135 degrees from the top. The distance plays no part
  // beyond the dead zone.
  world.Run(1, Phone({Touch{4, c + Vec2(900, -900), {}, TouchPhase::Moved}}));
  EXPECT_NEAR(wheel().angle, -135, 1e-3) << "held outside the square";
  EXPECT_TRUE(wheel().wheelBeingHeld);
  // Five pixels right of straight down is atan(5 / 100) = 2.862 degrees short of 180, hence
  // 177.138. The turn must be applied before the hold is dropped.
  world.Run(1, Phone({Touch{4, c + Vec2(5, -100), {}, TouchPhase::Ended}}));
  EXPECT_NEAR(wheel().angle, -177.138f, 1e-2) << "the lifting frame still turns";
  EXPECT_FALSE(wheel().wheelBeingHeld);
}

TEST_F(DrivingControlsTest, TouchWheelDeadZoneAndLimit) {
  const Vec2 c = wheel().wheelCenter;
  world.Run(1, Phone({Touch{1, c + Vec2(0, 100), {}, TouchPhase::Began}}));
  // Circling within 20 pixels turns nothing, but the direction is followed.
  world.Run(1, Phone({Touch{1, c + Vec2(15, 0), {}, TouchPhase::Moved}}));
  // Exactly 20 pixels away still counts as inside the dead zone.
  world.Run(1, Phone({Touch{1, c + Vec2(0, -20), {}, TouchPhase::Moved}}));
  EXPECT_FLOAT_EQ(wheel().angle, 0);
  EXPECT_NEAR(wheel().wheelTempAngle, 180, 1e-3);
  // The finger now points about 90.6 degrees from the top, on the left. Measured from the followed
  // 180 that is a clockwise turn of about 89.4, within the tolerance of 0.6. Measured from the
  // direction at the grab it would have been a turn the other way.
  world.Run(1, Phone({Touch{1, c + Vec2(-100, -1), {}, TouchPhase::Moved}}));
  EXPECT_NEAR(wheel().angle, -90, 0.6) << "leaving the dead zone does not jump";

  // Clockwise circles in eighths of a turn: the angle stops at -500 and stays.
  float last = 0;
  // 48 eighths are six full turns, 2160 degrees, far more than the limit of 500.
  for (int step = 0; step < 48; ++step) {
    const float a = static_cast<float>(step) * 0.7853982f;
    world.Run(1, Phone({Touch{1, c + 100.0f * Vec2(std::sin(a), std::cos(a)), {}, TouchPhase::Moved}}));
    last = wheel().angle;
  }
  EXPECT_FLOAT_EQ(last, -500);
  // Counter-clockwise raises it at once.
  world.Run(1,
            Phone({Touch{
                1, c + 100.0f * Vec2(std::sin(-0.7853982f), std::cos(-0.7853982f)), {}, TouchPhase::Moved}}));
  EXPECT_GT(wheel().angle, -500);
}

// A frame lasts a sixtieth of a second, so 600 degrees a second make 10 degrees a frame: 500 goes
// to 490, and 48 more frames take off 480.
TEST_F(DrivingControlsTest, TouchWheelSpringsBackAtSixHundredDegreesASecond) {
  wheel().angle = 500;
  world.Run(1, Phone({}));
  EXPECT_NEAR(wheel().angle, 490, 1e-3);
  world.Run(48, Phone({}));
  EXPECT_NEAR(wheel().angle, 10, 1e-2);
  // Less than one frame's 10 degrees. Subtracting the full step would overshoot to -5 and leave
  // the wheel swinging about the centre.
  wheel().angle = 5;
  world.Run(1, Phone({}));
  EXPECT_EQ(wheel().angle, 0) << "a remainder smaller than a step lands exactly on 0";
  wheel().angle = -30;
  world.Run(1, Phone({}), 0.0f);
  EXPECT_EQ(wheel().angle, -30) << "a frame time of 0 (paused) stops the return";
}

TEST_F(DrivingControlsTest, TouchWheelIsDrawnTurnedAboutItsCentre) {
  wheel().angle = -90;  // clockwise
  // A frame time of 0 keeps the free wheel from springing back before it is drawn.
  world.Run(1, Phone({}), 0.0f);
  const haul::GuiDrawList& list = world.engine().gui().drawList();
  ASSERT_EQ(list.size(), 1u);
  const haul::GuiDrawCommand& d = list.front();
  EXPECT_EQ(d.kind, haul::GuiDrawCommand::Kind::Texture);
  // The rectangle stays the same at any angle; the turn is carried by the matrix alone.
  EXPECT_EQ(d.rect, wheel().wheelPosition);
  const haul::Rect& r = wheel().wheelPosition;
  const Vec2 centre(r.x + r.width / 2, r.y + r.height / 2);
  // Turned clockwise on screen by 90 degrees: the top of the wheel goes to its right.
  const Vec2 top = d.matrix.Apply(centre + Vec2(0, -100));
  EXPECT_NEAR(top.x, centre.x + 100, 1e-2);
  EXPECT_NEAR(top.y, centre.y, 1e-2);
  // The centre has to stay in place. A turn about the screen's origin would swing the whole
  // picture away.
  const Vec2 c = d.matrix.Apply(centre);
  EXPECT_NEAR(c.x, centre.x, 1e-3);
  EXPECT_NEAR(c.y, centre.y, 1e-3);
}

TEST_F(DrivingControlsTest, MouseWheelTurnsWithTheButtonAndShowsItsAngle) {
  world.Object("MouseWheel").SetActive(true);
  // The frame after switching it on runs its Start, which fills the layout read below.
  world.Run(1);
  t_kontrol& w = world.Get<t_kontrol>("MouseWheel");
  EXPECT_FLOAT_EQ(w.wheelPosition.x, 8);
  EXPECT_FLOAT_EQ(w.wheelPosition.y, 352);
  EXPECT_FLOAT_EQ(w.wheelPosition.width, 360);
  EXPECT_FLOAT_EQ(w.wheelFreeSpeed, 500);
  EXPECT_FLOAT_EQ(w.maximumAngle, 400);
  const Vec2 c = w.wheelCenter;

  InputSnapshot s;
  s.mouseDown = s.mouseHeld = true;
  s.mousePosition = c + Vec2(0, 100);
  world.Run(1, s);
  ASSERT_TRUE(w.wheelBeingHeld);
  s.mouseDown = false;
  // From the top to the right is a quarter turn clockwise, with the same sign as on the touch
  // wheel.
  s.mousePosition = c + Vec2(100, 0);
  world.Run(1, s);
  EXPECT_NEAR(w.angle, -90, 1e-3);
  EXPECT_EQ(world.Get<haul::ScreenText>("Angle").text, "-90");
  s.mouseHeld = false;
  s.mouseUp = true;
  s.mousePosition = c + Vec2(5, -100);
  world.Run(1, s);
  EXPECT_NEAR(w.angle, -177.138f, 1e-2) << "the release is tested after that frame's turn";
  EXPECT_FALSE(w.wheelBeingHeld);

  // At 500 degrees a second one frame covers about 8.3 degrees, so 4 lands on 0 in the next frame.
  w.angle = 4;
  const std::string shown = world.Get<haul::ScreenText>("Angle").text;
  world.Run(1);
  EXPECT_EQ(w.angle, 0);
  EXPECT_EQ(world.Get<haul::ScreenText>("Angle").text, shown) << "the landing frame leaves the text";
  // The text catches up one frame after the landing, so a reader of the label sees the old angle
  // for one frame.
  world.Run(1);
  EXPECT_EQ(world.Get<haul::ScreenText>("Angle").text, "0");
}

// The truck multiplies its torques by the pedals' values; a scene may start them only as a
// switch is, released or pressed.
TEST(DrivingControlsFiles, PedalsStartAtZeroOrOne) {
  TestWorld world;
  // The second text of each pair carries both the component's name and the field's, with the JSON
  // quotes and brace between them, so it fits into the override as one piece.
  for (const auto& [pedal, field] :
       {std::pair{"gaz", "k_PedalAcelerador\": {\"forward"}, {"fren", "k_PedalFreno\": {\"brake"}}) {
    // One value beyond each end of the range. Since the truck multiplies by it, 2 would double the
    // torque and -1 would turn it round.
    for (const char* value : {"2", "-1"}) {
      const std::string scene = std::string(R"({"objects": [{"prefab": "DrivingControls", "overrides": {")") +
                                pedal + R"(": {")" + field + R"(": )" + value + "}}}}]}";
      EXPECT_FALSE(world.LoadText(scene)) << scene;
      EXPECT_NE(world.loader().lastError().find(std::string(value) + " is out of range [0, 1]"),
                std::string::npos)
          << world.loader().lastError();
    }
  }
}

}  // namespace
