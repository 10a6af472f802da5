// The coupling and its button on a bench: the truck's coupling point stands still, the
// trailer's coupling point (a trigger) is carried into and out of reach, and a stranger
// trigger passes by. One frame is one physics step here, so "the next step" is the next frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "haul/physics/ConfigurableJoint.h"
#include "haul/physics/RigidBody.h"
#include "haul/render/ScreenPicture.h"
#include "support/TestWorld.h"
#include "trailer/k_BotonEngancharDesenganchar.h"
#include "trailer/k_EngancheCamion.h"

namespace {

using haul::InputSnapshot;
using haul::Platform;
using haul::Touch;
using haul::TouchPhase;
using haul::Vec2;
using haul::Vec3;
using haul::testing::TestWorld;

// Every body is kinematic, so gravity and the joint move nothing and positions change only when a
// test sets them. The truck's coupling point sits at (0, 1, 0). The trailer starts ten metres back
// with its own point at the same height, so moving the trailer to the origin puts the two centres
// together.
constexpr const char* kBench = R"({"objects": [
  {"name": "Truck", "components": [{"type": "RigidBody", "isKinematic": true}], "children": [
    {"name": "Hitch", "tag": "EngancheCamion", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "size": [0.3, 0.1, 0.2]},
      {"type": "k_EngancheCamion", "cfgJoint": "Trailer", "engancheCamion": "Truck", "guiEnganche": "Button",
       "texturaEnganchar": "ButtonHitch", "texturatDesenganchar": "ButtonUnhitch"}]}]},
  {"name": "Trailer", "position": [0, 0, -10], "components": [
    {"type": "RigidBody", "isKinematic": true}, {"type": "ConfigurableJoint"}], "children": [
    {"name": "Kingpin", "tag": "EngancheAcoplado", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [0.8, 0.3, 0.3]}]}]},
  {"name": "Stranger", "tag": "Finish", "position": [10, 0, 0], "components": [
    {"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Button", "components": [
    {"type": "ScreenPicture", "texture": "ButtonHitch", "anchor": [0, 0], "pixelInset": [100, 100, 80, 80]},
    {"type": "k_BotonEngancharDesenganchar", "engancheAcopladoScript": "Truck/Hitch"}]}
]})";

// The middle of the button: its inset starts at 100 and is 80 wide and high, so it spans 100 to
// 180 on both axes.
const Vec2 kOnButton(140, 140);
const Vec3 kInReach(0, 0, 0);
const Vec3 kApart(0, 0, -10);
constexpr float kStep = 0.02f;  // one physics step a frame

// Each test gets a fresh fixture and so a fresh world; no hitch or leftover overlap carries over
// from one test to the next.
class HitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so no test looks up objects in a bench
    // that did not load.
    ASSERT_TRUE(w.LoadText(kBench)) << w.loader().lastError();
    // One frame apart before any test begins; the first test reads the hidden button straight
    // after it.
    Step();
  }

  void Step(const InputSnapshot& input = {}) { w.Run(1, input, kStep); }
  // Runs exactly one frame with these touches. The platform has to be set because touches are read
  // only on a phone. No lifting frame follows: the next plain Step simply has no touches.
  void Tap(std::vector<Touch> touches) {
    InputSnapshot s;
    s.platform = Platform::Android;
    s.touches = std::move(touches);
    Step(s);
  }
  void TapButton() { Tap({Touch{0, kOnButton, {}, TouchPhase::Began}}); }
  // Only places the trailer; the overlap is noticed in the next frame, so a Step or a tap has to
  // follow. The trailer has no parent, so its local position is its world position.
  void TrailerAt(Vec3 p) { w.Object("Trailer").transform().localPosition = p; }
  void StrangerAt(Vec3 p) { w.Object("Stranger").transform().localPosition = p; }

  k_EngancheCamion& coupling() { return w.Get<k_EngancheCamion>("Truck/Hitch"); }
  haul::ScreenPicture& picture() { return w.Get<haul::ScreenPicture>("Button"); }
  // Null when the joint is tied to no body, which is how the tests recognise an unhitched trailer.
  haul::RigidBody* jointHolds() { return w.Get<haul::ConfigurableJoint>("Trailer").connectedBody; }
  haul::RigidBody* truckBody() { return &w.Get<haul::RigidBody>("Truck"); }

  // The picture as the player sees it: "hidden", or the name of the picture shown.
  std::string Shown() { return picture().enabled() ? picture().pictureName() : "hidden"; }

  TestWorld w;
};

TEST_F(HitchTest, GoesApartInReachHitchedAndBackAsTheCouplingPointsMeetAndPart) {
  EXPECT_EQ(Shown(), "hidden") << "a level starts apart";
  EXPECT_FALSE(coupling().permitirEnganchar);

  TrailerAt(kInReach);
  Step();
  EXPECT_EQ(Shown(), "ButtonHitch");
  EXPECT_TRUE(coupling().permitirEnganchar);
  EXPECT_FALSE(coupling().enganchado);

  // The flag, the joint and the picture are all checked after this single frame, so the press must
  // take full effect in the frame it lands in.
  TapButton();
  EXPECT_TRUE(coupling().enganchado);
  EXPECT_EQ(jointHolds(), truckBody());
  EXPECT_EQ(Shown(), "ButtonUnhitch");
  Step();
  EXPECT_EQ(Shown(), "ButtonUnhitch") << "overlapping while hitched changes nothing";

  TapButton();
  EXPECT_FALSE(coupling().enganchado);
  EXPECT_EQ(jointHolds(), nullptr) << "back to holding against the world";
  Step();
  EXPECT_EQ(Shown(), "ButtonHitch") << "still overlapping: in reach again at the next step";
  EXPECT_TRUE(coupling().permitirEnganchar);

  TrailerAt(kApart);  // driving off after unhitching
  Step();
  EXPECT_EQ(Shown(), "hidden");
  EXPECT_FALSE(coupling().permitirEnganchar);
  TapButton();
  EXPECT_FALSE(coupling().enganchado) << "a hidden button cannot be pressed";
}

TEST_F(HitchTest, AnyOverlapEndingWithdrawsThePermissionUntilTheNextStep) {
  TrailerAt(kInReach);
  Step();
  // Right on the truck's coupling point, which the trailer's point is already overlapping.
  StrangerAt(Vec3(0, 1, 0));
  Step();
  StrangerAt(Vec3(10, 0, 0));
  Step();
  EXPECT_FALSE(coupling().permitirEnganchar) << "the stranger's leaving counts";
  EXPECT_EQ(Shown(), "ButtonHitch") << "but only the trailer's leaving hides the button";
  // The trailer never left, so one more step of its overlap is enough to give the permission back.
  Step();
  EXPECT_TRUE(coupling().permitirEnganchar);
}

TEST_F(HitchTest, PartingWhileHitchedLeavesTheUnhitchButtonUntilThePointsMeetAgain) {
  TrailerAt(kInReach);
  Step();
  TapButton();
  TrailerAt(kApart);
  Step();
  EXPECT_TRUE(coupling().enganchado);
  EXPECT_FALSE(coupling().permitirEnganchar);
  EXPECT_EQ(Shown(), "ButtonUnhitch");

  // This press still unhitches although the points are apart: reach matters for hitching, not for
  // letting go.
  TapButton();
  Step();
  EXPECT_FALSE(coupling().enganchado);
  EXPECT_EQ(Shown(), "ButtonUnhitch") << "shown while hitching is not allowed";
  TapButton();
  EXPECT_FALSE(coupling().enganchado) << "out of reach, a press does nothing";
  EXPECT_EQ(jointHolds(), nullptr);

  TrailerAt(kInReach);
  Step();
  EXPECT_EQ(Shown(), "ButtonHitch");
}

TEST_F(HitchTest, ACouplingPointWithoutItsTagNeverOffersTheHitch) {
  // Changed while the points are still apart, so the very first overlap already meets the wrong
  // tag.
  w.Object("Truck/Hitch").SetTag("Untagged");
  TrailerAt(kInReach);
  Step();
  EXPECT_EQ(Shown(), "hidden");
  EXPECT_FALSE(coupling().permitirEnganchar);
}

TEST_F(HitchTest, TwoFingersLandingTogetherHitchAndUnhitchAtOnce) {
  TrailerAt(kInReach);
  Step();
  // Each landing finger is a press of its own: the first hitches, the second unhitches in the same
  // frame. The second lands at (160, 160), still inside the button's 100 to 180.
  Tap({Touch{0, kOnButton, {}, TouchPhase::Began},
       Touch{1, kOnButton + Vec2(20, 20), {}, TouchPhase::Began}});
  EXPECT_FALSE(coupling().enganchado);
  EXPECT_EQ(jointHolds(), nullptr);
}

TEST_F(HitchTest, OnlyAFingerLandingOnThePictureOrAClickPresses) {
  TrailerAt(kInReach);
  Step();
  // Three fingers are on the button but in the wrong phase; the fourth is in the right phase but
  // off the button. None may press.
  Tap({Touch{0, kOnButton, {}, TouchPhase::Stationary}, Touch{1, kOnButton, {}, TouchPhase::Moved},
       Touch{2, kOnButton, {}, TouchPhase::Ended}, Touch{3, Vec2(400, 400), {}, TouchPhase::Began}});
  EXPECT_FALSE(coupling().enganchado) << "resting, sliding, lifting or landing elsewhere";

  // The platform is left at its default, so the same landing touch that presses on a phone is
  // ignored here.
  InputSnapshot desktop;
  desktop.touches = {Touch{0, kOnButton, {}, TouchPhase::Began}};
  Step(desktop);
  EXPECT_FALSE(coupling().enganchado) << "off a phone, touches are not read";
  desktop.touches.clear();
  desktop.mouseHeld = true;
  desktop.mousePosition = kOnButton;
  Step(desktop);
  EXPECT_FALSE(coupling().enganchado) << "a button held down since before";
  // The mouse is still held at the same place; the only change is that the button went down in
  // this frame, and that alone makes the press.
  desktop.mouseDown = true;
  Step(desktop);
  EXPECT_TRUE(coupling().enganchado);
}

}  // namespace
