// Whether a person can hitch in the practice yard: backing straight at the trailer at the
// reverse cap, the button has to stay up long enough to be seen and tapped, a stab at the
// brake when it appears has to stop the truck while it is still up, and a trailer left behind
// has to stay where it was left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "haul/physics/RigidBody.h"
#include "haul/render/ScreenPicture.h"
#include "level/k_LevelManager.h"
#include "support/DrivingScreen.h"
#include "support/TestWorld.h"
#include "trailer/k_EngancheCamion.h"

namespace {

using namespace haul::testing::yard;

using haul::InputSnapshot;
using haul::Touch;
using haul::TouchPhase;
using haul::Vec3;
using haul::testing::TestWorld;

constexpr int kGasFinger = 1, kLeverFinger = 2, kHitchFinger = 3, kBrakeFinger = 4;

class Approach {
 public:
  Approach() { w.Load("level_0"); }

  void Frame(std::vector<Touch> touches = {}) { w.Run(1, Phone(std::move(touches))); }
  void ToggleLever() {
    Frame({Touch{kLeverFinger, kLever, {}, TouchPhase::Began}});
    Frame({Touch{kLeverFinger, kLever, {}, TouchPhase::Ended}});
  }
  bool Shown() { return w.Get<haul::ScreenPicture>("GUIGameControls/enganche").enabled(); }
  float TruckZ() { return w.Object("Truck").transform().position().z; }
  float Speed() { return glm::length(w.Get<haul::RigidBody>("Truck").velocity); }
  Vec3 TrailerAt() { return w.Object("Acoplado").transform().position(); }
  k_EngancheCamion& coupling() { return w.Get<k_EngancheCamion>("Truck/Hitch"); }

  // Reverses with the accelerator held until the button first shows; the frame it showed in.
  int BackUntilShown() {
    ToggleLever();
    Frame({Touch{kGasFinger, kGas, {}, TouchPhase::Began}});
    int frame = 3;
    for (; frame < 900 && !Shown(); ++frame) Frame({Touch{kGasFinger, kGas, {}, TouchPhase::Stationary}});
    return frame;
  }
  void Brake(int frames) {
    Frame(
        {Touch{kGasFinger, kGas, {}, TouchPhase::Ended}, Touch{kBrakeFinger, kBrake, {}, TouchPhase::Began}});
    for (int n = 1; n < frames; ++n) Frame({Touch{kBrakeFinger, kBrake, {}, TouchPhase::Stationary}});
    Frame({Touch{kBrakeFinger, kBrake, {}, TouchPhase::Ended}});
  }
  void TapHitchButton(std::vector<Touch> also = {}) {
    also.push_back(Touch{kHitchFinger, kHitchButton, {}, TouchPhase::Began});
    Frame(also);
  }
  // Holds the accelerator until the truck has gone `metres` from where it was.
  void DriveFor(float metres) {
    const Vec3 from = w.Object("Truck").transform().position();
    Frame({Touch{kGasFinger, kGas, {}, TouchPhase::Began}});
    for (int n = 0; n < 900 && glm::distance(from, w.Object("Truck").transform().position()) < metres; ++n)
      Frame({Touch{kGasFinger, kGas, {}, TouchPhase::Stationary}});
  }

  // Height of the trailer's nose above the truck's fifth wheel plate, the highest part of the
  // truck that passes under it.
  float NoseClearance() {
    const float nose = w.Object("Acoplado/Upright/Acoplado").transform().TransformPoint(Vec3(0, -0.5f, 0)).y;
    const float plate = w.Object("Truck/Acoplado").transform().TransformPoint(Vec3(0, 1, 0)).y;
    return nose - plate;
  }

  TestWorld w;
};

TEST(HitchWindowTest, BackingAtTheCapTheButtonStaysUpForAMetreAndTheBrakeStopsInsideIt) {
  // Full speed all the way through: where the button shows and where it goes again.
  float firstZ = 0, lastZ = 0, fastest = 0, lowestNose = 1;
  int shownFrames = 0;
  {
    Approach a;
    a.BackUntilShown();
    ASSERT_TRUE(a.Shown()) << "the button never showed";
    firstZ = lastZ = a.TruckZ();
    for (int n = 0; n < 600 && a.Shown() && !k_LevelManager::gameEnded; ++n) {
      ++shownFrames;
      lastZ = a.TruckZ();
      fastest = std::max(fastest, a.Speed());
      lowestNose = std::min(lowestNose, a.NoseClearance());
      a.Frame({Touch{kGasFinger, kGas, {}, TouchPhase::Stationary}});
    }
    EXPECT_GT(fastest, 2.8f) << "backed at the reverse cap";
    EXPECT_FALSE(k_LevelManager::gameEnded) << "the button goes before the cab reaches the trailer";
  }
  EXPECT_GE(firstZ - lastZ, 1.0f) << "metres of travel with the button up, over " << shownFrames << " frames";
  EXPECT_GT(lowestNose, 0.05f) << "the trailer's nose clears the fifth wheel";

  // The same approach, braking in the frame the button first shows.
  Approach a;
  a.BackUntilShown();
  ASSERT_TRUE(a.Shown());
  const float braking = a.TruckZ();
  a.Brake(180);
  EXPECT_LT(a.Speed(), 0.05f);
  EXPECT_TRUE(a.Shown()) << "stopped " << braking - a.TruckZ() << " m on, the button should still be up";
  EXPECT_TRUE(a.coupling().permitirEnganchar);
  EXPECT_FALSE(k_LevelManager::gameEnded);

  // Hitch, tow a little, stop and leave the trailer behind.
  a.TapHitchButton();
  ASSERT_TRUE(a.coupling().enganchado);
  a.ToggleLever();
  a.DriveFor(5);
  a.Brake(120);
  a.TapHitchButton();
  ASSERT_FALSE(a.coupling().enganchado);
  const Vec3 left = a.TrailerAt(), truckLeft = a.w.Object("Truck").transform().position();
  a.DriveFor(10);
  EXPECT_GT(glm::distance(truckLeft, a.w.Object("Truck").transform().position()), 10) << "drove out";
  EXPECT_LT(glm::distance(left, a.TrailerAt()), 0.2f) << "the trailer stays where it was left";
  EXPECT_FALSE(a.Shown()) << "out of reach";
  EXPECT_FALSE(k_LevelManager::gameEnded);
}

}  // namespace
