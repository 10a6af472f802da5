// The real trailer in the practice yard, driven from the real controls on a phone: backing
// under it and hitching with the button, towing it through full-lock turns, losing the load,
// leaving it parked; and the same drive run by the program itself from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "haul/physics/BoxCollider.h"
#include "haul/physics/ConfigurableJoint.h"
#include "haul/physics/RigidBody.h"
#include "haul/physics/WheelCollider.h"
#include "haul/render/Camera.h"
#include "haul/render/DrawnBounds.h"
#include "haul/render/FollowCamera.h"
#include "haul/render/ScreenPicture.h"
#include "level/k_LevelManager.h"
#include "level/k_yeredustu.h"
#include "support/DrivingScreen.h"
#include "support/TestWorld.h"
#include "trailer/k_BotonEngancharDesenganchar.h"
#include "trailer/k_EngancheCamion.h"
#include "trailer/k_Trailer.h"
#include "truck/k_WheelAlignment.h"
#include "truck/t_kontrolmobile.h"

namespace {

using namespace haul::testing::yard;

using haul::InputSnapshot;
using haul::Touch;
using haul::TouchPhase;
using haul::Vec2;
using haul::Vec3;
using haul::testing::TestWorld;

// The trailer's parts hang below its root, which lies on its side (see TheYardIsSetUpForTheHitch).
constexpr const char* kFrame = "Acoplado/Upright";
constexpr const char* kKingpin = "Acoplado/Upright/Kingpin";
constexpr const char* kCargo = "Acoplado/Upright/yuk";
constexpr const char* kTyres[] = {"Acoplado/Upright/TyreFrontLeft", "Acoplado/Upright/TyreFrontRight",
                                  "Acoplado/Upright/TyreBackLeft", "Acoplado/Upright/TyreBackRight"};
constexpr float kBedTop = 1.6f;  // metres above the trailer's ground line
constexpr float kBedHalfWidth = 1.25f;
constexpr float kBedFront = 1.0f;  // metres ahead of the kingpin
constexpr float kBedRear = -8.0f;

class Yard {
 public:
  Yard() { w.Load("level_0"); }

  void Frame(const InputSnapshot& s = {}) {
    w.Run(1, s);
    if (watch) watch();
  }
  void Frames(int n, const InputSnapshot& s = {}) {
    for (int i = 0; i < n; ++i) Frame(s);
  }
  void ToggleLever() {
    Frame(Phone({Touch{2, kLever, {}, TouchPhase::Began}}));
    Frame(Phone({Touch{2, kLever, {}, TouchPhase::Ended}}));
  }
  void TapHitchButton() {
    Frame(Phone({Touch{3, kHitchButton, {}, TouchPhase::Began}}));
    Frame(Phone({Touch{3, kHitchButton, {}, TouchPhase::Ended}}));
  }
  // Holds the accelerator down for `frames`, or until `until` says so; the frames it took.
  int Accelerate(int frames, const std::function<bool()>& until = nullptr) {
    Frame(Phone({Touch{1, kGas, {}, TouchPhase::Began}}));
    int n = 1;
    for (; n < frames && !(until && until()); ++n) Frame(Phone({Touch{1, kGas, {}, TouchPhase::Stationary}}));
    return n;
  }
  void Brake(int frames) {
    Frame(Phone({Touch{4, kBrake, {}, TouchPhase::Began}}));
    for (int n = 1; n < frames; ++n) Frame(Phone({Touch{4, kBrake, {}, TouchPhase::Stationary}}));
  }

  bool HitchButtonShown() { return w.Get<haul::ScreenPicture>("GUIGameControls/enganche").enabled(); }
  // Backs straight under the trailer until the button offers the hitch, then taps it and
  // puts the lever forward again. Returns the frame the button showed in.
  int BackUpAndHitch() {
    ToggleLever();
    const int shown = 2 + Accelerate(600, [this] { return HitchButtonShown(); });
    TapHitchButton();
    ToggleLever();
    return shown;
  }

  // The wheel held at a share of full lock, right for positive shares.
  void Steer(float share) {
    auto& volante = w.Get<t_kontrolmobile>("GUIGameControls/lastik");
    volante.SetEnabled(false);
    volante.angle = -volante.maximumAngle * share;
  }

  Vec3 At(const char* path) { return w.Object(path).transform().position(); }
  float Gap() { return glm::distance(At("Truck/Hitch"), At(kKingpin)); }
  // The cargo in the trailer's own frame: x right, y up from the ground line, z ahead.
  Vec3 CargoOnTrailer() { return w.Object(kFrame).transform().InverseTransformPoint(At(kCargo)); }
  bool CargoOnBed() {
    const Vec3 c = CargoOnTrailer();
    return std::abs(c.x) < kBedHalfWidth && c.z < kBedFront && c.z > kBedRear && c.y > kBedTop &&
           c.y < kBedTop + 1;
  }
  // Degrees the trailer is turned from the truck about the vertical, positive to the right.
  float Articulation() {
    const Vec3 t = w.Object("Truck").transform().forward(), a = w.Object(kFrame).transform().forward();
    return glm::degrees(std::atan2(glm::cross(a, t).y, glm::dot(a, t)));
  }
  k_EngancheCamion& coupling() { return w.Get<k_EngancheCamion>("Truck/Hitch"); }
  const std::string& Result() { return w.Get<haul::ScreenText>("GUIResults/ResultLabel").text; }

  TestWorld w;
  std::function<void()> watch;  // called after every frame
};

// The yard's own check, the way a player does it.
TEST(TowTest, BackingUnderTheTrailerHitchesItAndItTowsThirtyMetresInTenSeconds) {
  Yard y;
  const Vec3 truckStart = y.At("Truck"), trailerStart = y.At("Acoplado");
  y.BackUpAndHitch();
  EXPECT_LT(glm::distance(truckStart, y.At("Truck")), 5) << "in reach within five metres of reversing";
  ASSERT_TRUE(y.coupling().enganchado);
  EXPECT_EQ(y.w.Get<haul::ScreenPicture>("GUIGameControls/enganche").pictureName(), "ButtonUnhitch");

  const float gap = y.Gap();
  EXPECT_LT(gap, 0.3f) << "hitched where the points overlap";
  float drift = 0;
  y.watch = [&] { drift = std::max(drift, std::abs(y.Gap() - gap)); };
  y.Accelerate(600);
  EXPECT_GE(glm::distance(trailerStart, y.At("Acoplado")), 30);
  EXPECT_GT(y.At("Acoplado").z - trailerStart.z, 29) << "along the yard";
  EXPECT_FALSE(k_LevelManager::gameEnded) << y.Result();
  EXPECT_TRUE(y.CargoOnBed());
  EXPECT_LT(drift, 0.01f) << "the hitch holds where it was made";
}

// The same drive run by the program from a scripted input file, with the frame the button
// shows in taken from a dry run.
TEST(TowTest, TheProgramRunsTheSameDriveFromAScript) {
  int shown = 0;
  {
    Yard dry;
    shown = dry.BackUpAndHitch();
  }
  const int tap = shown, lever = tap + 2, gas = lever + 2, frames = gas + 600;
  std::ostringstream s;
  s << "0 touch 2 began 1184 431\n1 touch 2 ended 1184 431\n2 touch 1 began 1174 128\n"
    << tap - 1 << " touch 1 ended 1174 128\n"
    << tap << " touch 3 began 948 317\n"
    << tap + 1 << " touch 3 ended 948 317\n"
    << lever << " touch 2 began 1184 431\n"
    << lever + 1 << " touch 2 ended 1184 431\n"
    << gas << " touch 1 began 1174 128\n";
  const std::string script = ::testing::TempDir() + "tow-" + std::to_string(::getpid()) + ".txt";
  std::ofstream(script) << s.str();

  std::ostringstream out, err;
  const int code =
      haul::Game::Main({"--headless", "--platform", "android", "--scene", "level_0", "--frames",
                        std::to_string(frames), "--input", script, "--prefs", ":memory:", "--report"},
                       out, err);
  std::remove(script.c_str());
  ASSERT_EQ(code, 0) << err.str();
  std::string text = out.str();
  text.erase(0, text.rfind('\n', text.size() - 2) + 1);
  const nlohmann::json report = nlohmann::json::parse(text);
  const auto at = [&](const std::string& path) {
    const auto& p = report["objects"][path]["position"];
    return Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
  };
  EXPECT_EQ(report["gameEnded"], false);
  EXPECT_GE(at("Acoplado").z - -4.8f, 30);
  // The cargo between the kingpin and the rear of the bed, on top of it.
  const Vec3 kingpin = at(kKingpin), rear = at("Acoplado/Upright/BoxCollider"), cargo = at(kCargo);
  const Vec3 along = glm::normalize(Vec3(rear.x - kingpin.x, 0, rear.z - kingpin.z));
  const Vec3 c = cargo - kingpin;
  EXPECT_LT(std::abs(c.x * along.z - c.z * along.x), kBedHalfWidth) << "not off the side";
  EXPECT_GT(glm::dot(Vec3(c.x, 0, c.z), along), -kBedFront) << "not off the front";
  EXPECT_GT(cargo.y, kBedTop) << "not on the ground";
}

// Hitched, the rig goes round full-lock turns both ways at the speed cap: the coupling points
// stay together, nothing shakes, nothing flies off. Hitched with the points together the gap
// stays under 5 cm; hitched on the move, where the points overlap, it stays as it was made. A
// trailer twice the truck's weight holds as well.
TEST(TowTest, FullLockTurnsAtTheCapKeepTheCouplingPointsTogether) {
  struct Rig {
    const char* what;
    bool backUp;        // hitched by backing under it; else placed with the points together
    float trailerMass;  // kg; 0 keeps the prefab's
  };
  for (const Rig& rig : {Rig{"points together", false, 0}, Rig{"backed under", true, 0},
                         Rig{"trailer twice the truck", false, 5700}}) {
    SCOPED_TRACE(rig.what);
    Yard y;
    y.w.Object("Crates").SetActive(false);  // room to turn
    // Turns like these throw the load off (as the hairpin below does), which ends the level by
    // the load's own rule; what counts here is that neither the truck nor the trailer crashes.
    y.w.Get<k_yeredustu>(kCargo).SetEnabled(false);
    if (rig.trailerMass > 0) y.w.Get<haul::RigidBody>("Acoplado").mass = rig.trailerMass;
    if (rig.backUp) {
      y.BackUpAndHitch();
    } else {
      // The kingpin right over the fifth wheel before the first step.
      Vec3 over = y.At("Truck/Hitch") - y.At(kKingpin);
      over.y = 0;
      y.w.Object("Acoplado").transform().localPosition += over;
      y.Frames(30);
      ASSERT_TRUE(y.HitchButtonShown());
      y.TapHitchButton();
    }
    ASSERT_TRUE(y.coupling().enganchado);

    const float made = y.Gap();
    float drift = 0, lowestUp = 1, fastest = 0, biggestTurn = 0, jolt = 0, lastTilt = 0;
    bool first = true;
    y.watch = [&] {
      drift = std::max(drift, std::abs(y.Gap() - made));
      for (const char* body : {"Truck", kFrame})
        lowestUp = std::min(lowestUp, y.w.Object(body).transform().up().y);
      fastest = std::max(fastest, glm::length(y.w.Get<haul::RigidBody>("Acoplado").velocity));
      biggestTurn = std::max(biggestTurn, std::abs(y.Articulation()));
      // How far the trailer's up leans from the truck's, frame to frame: a shaking hitch shows here.
      const float tilt = glm::degrees(std::acos(std::min(
          1.0f, glm::dot(y.w.Object("Truck").transform().up(), y.w.Object(kFrame).transform().up()))));
      if (!first) jolt = std::max(jolt, std::abs(tilt - lastTilt));
      lastTilt = tilt;
      first = false;
    };
    y.Accelerate(240);
    for (const float lock : {1.0f, 0.0f, -1.0f, 0.0f}) {
      y.Steer(lock);
      y.Accelerate(lock == 0 ? 120 : 180);
    }
    if (!rig.backUp) {
      EXPECT_LT(made + drift, 0.05f) << "the coupling points stay together";
    }
    EXPECT_LT(drift, 0.01f) << "the hitch holds where it was made";
    EXPECT_GT(lowestUp, 0.9f) << "both stay on their wheels";
    EXPECT_LT(fastest, 7) << "nothing is flung";
    EXPECT_GT(biggestTurn, 30) << "the turns bent the rig";
    EXPECT_LT(biggestTurn, 86) << "the fifth wheel's stop";
    EXPECT_LT(jolt, 0.5f) << "degrees of lean from one frame to the next";
    EXPECT_FALSE(k_LevelManager::gameEnded) << y.Result();
  }
}

// Loose on the bed, the load rides out the driving a player does all the time and is lost in
// a crash at speed or when the rig is thrown round a hairpin at full lock and full speed.
TEST(TowTest, TheLoadStaysThroughNormalDrivingAndIsLostInACrashOrAHairpin) {
  struct Manoeuvre {
    const char* what;
    std::function<void(Yard&)> drive;
    bool staysOn;
  };
  const Manoeuvre manoeuvres[] = {
      {"full braking from the cap", [](Yard& y) { y.Brake(180); }, true},
      {"five seconds at half lock",
       [](Yard& y) {
         y.Steer(0.5f);
         y.Accelerate(300);
       },
       true},
      {"a corner at full lock",
       [](Yard& y) {
         y.Steer(1);
         y.Accelerate(90);
         y.Steer(0);
         y.Accelerate(120);
       },
       true},
      {"a hairpin at full lock",
       [](Yard& y) {
         y.Steer(1);
         y.Accelerate(180);
         y.Steer(0);
         y.Accelerate(60);
       },
       false},
      {"into a wall at the cap",
       [](Yard& y) {
         haul::SceneObject* wall = y.w.engine().CreateObject("Wall");
         wall->transform().localPosition = y.At("Truck") + Vec3(0, 1.5f, 6);
         wall->transform().localScale = Vec3(8, 3, 1);
         wall->AddComponent<haul::BoxCollider>();
         y.Accelerate(180);
       },
       false},
  };
  for (const Manoeuvre& m : manoeuvres) {
    SCOPED_TRACE(m.what);
    Yard y;
    y.w.Object("Crates").SetActive(false);
    y.BackUpAndHitch();
    y.Accelerate(420);  // at the cap
    ASSERT_TRUE(y.CargoOnBed());
    m.drive(y);
    y.Frames(60);
    EXPECT_EQ(y.CargoOnBed(), m.staysOn)
        << "cargo at " << y.CargoOnTrailer().x << " " << y.CargoOnTrailer().y << " " << y.CargoOnTrailer().z;
  }
}

TEST(TowTest, AnUnhitchedTrailerStandsWhereItIsLeft) {
  Yard y;
  const Vec3 parked = y.At("Acoplado");
  const haul::Quat facing = y.w.Object("Acoplado").transform().rotation();
  y.Frames(1200);
  EXPECT_LT(glm::distance(parked, y.At("Acoplado")), 0.001f) << "before it is ever hitched";
  EXPECT_GT(std::abs(glm::dot(facing, y.w.Object("Acoplado").transform().rotation())), 0.99999f);

  y.BackUpAndHitch();
  y.Accelerate(300);
  y.Brake(180);
  y.TapHitchButton();
  ASSERT_FALSE(y.coupling().enganchado);
  y.Frames(5);
  const Vec3 left = y.At("Acoplado");
  y.Accelerate(300);  // and away
  EXPECT_LT(glm::distance(left, y.At("Acoplado")), 0.02f);
  EXPECT_GT(glm::distance(left, y.At("Truck")), 15) << "the truck drove off without it";
  EXPECT_FALSE(y.HitchButtonShown()) << "out of reach";
  EXPECT_FALSE(k_LevelManager::gameEnded) << y.Result();
}

// The trailer's wheels follow the button in the frame it is tapped in, the yard's objects
// being in that order, so the first physics step of a hitch already holds the joint along z.
TEST(TowTest, TheJointsZMotionAndTheWheelBrakesFollowTheHitch) {
  Yard y;
  Vec3 over = y.At("Truck/Hitch") - y.At(kKingpin);
  over.y = 0;
  y.w.Object("Acoplado").transform().localPosition += over;
  auto& joint = y.w.Get<haul::ConfigurableJoint>("Acoplado");
  std::vector<haul::WheelCollider*> wheels;
  for (const char* tyre : kTyres) wheels.push_back(y.w.Get<k_WheelAlignment>(tyre).CorrespondingCollider);
  y.Frames(30);
  EXPECT_EQ(joint.zMotion, haul::JointMotion::Free);
  for (auto* wheel : wheels) EXPECT_EQ(wheel->brakeTorque, 1000);

  const InputSnapshot tap = Phone({Touch{3, kHitchButton, {}, TouchPhase::Began}});
  y.Frame(tap);
  ASSERT_TRUE(y.coupling().enganchado);
  EXPECT_EQ(joint.zMotion, haul::JointMotion::Locked);
  EXPECT_EQ(joint.connectedBody, &y.w.Get<haul::RigidBody>("Truck"));
  y.Frames(30);
  for (auto* wheel : wheels) EXPECT_EQ(wheel->brakeTorque, 1000) << "hitching does not release the brakes";

  y.Frame(tap);
  ASSERT_FALSE(y.coupling().enganchado);
  EXPECT_EQ(joint.zMotion, haul::JointMotion::Free);
  EXPECT_EQ(joint.connectedBody, nullptr);
}

// What the rules rely on in the yard: the joint's frame, the trailer's parts, the tags, and
// the hitch and camera buttons wired to the truck.
TEST(TowTest, TheYardIsSetUpForTheHitch) {
  Yard y;
  y.Frames(2);  // a physics step
  // The joint's axes are its object's: x up makes the trailer's turn about the fifth wheel the
  // joint's first angle, free of the library's blind spot at a right angle, while z stays
  // along the trailer for the motion its wheels lock and free.
  const haul::Transform& root = y.w.Object("Acoplado").transform();
  EXPECT_GT(root.right().y, 0.999f) << "x up";
  EXPECT_GT(root.forward().z, 0.999f) << "z along the trailer, which faces +z";
  EXPECT_GT(y.w.Object(kFrame).transform().up().y, 0.999f) << "the parts stand upright";

  auto& body = y.w.Get<haul::RigidBody>("Acoplado");
  EXPECT_EQ(y.w.Get<haul::BoxCollider>("Acoplado/Upright/BoxCollider").attachedRigidbody(), &body)
      << "goals and forbidden zones see the trailer by this part";
  EXPECT_NE(&y.w.Get<haul::RigidBody>(kCargo), &body) << "the load is loose";
  EXPECT_EQ(y.w.Object(kKingpin).tag(), "EngancheAcoplado");
  EXPECT_EQ(y.w.Object("Truck/Hitch").tag(), "EngancheCamion");
  EXPECT_EQ(y.w.Get<k_Trailer>("Acoplado").levelManager, &y.w.Get<k_LevelManager>("LevelManager"));

  k_EngancheCamion& coupling = y.coupling();
  EXPECT_EQ(coupling.cfgJoint, &y.w.Get<haul::ConfigurableJoint>("Acoplado"));
  EXPECT_EQ(coupling.engancheCamion, &y.w.Get<haul::RigidBody>("Truck"));
  EXPECT_EQ(coupling.guiEnganche, &y.w.Get<haul::ScreenPicture>("GUIGameControls/enganche"));
  EXPECT_EQ(y.w.Get<k_BotonEngancharDesenganchar>("GUIGameControls/enganche").engancheAcopladoScript,
            &coupling);
  for (const char* tyre : kTyres) {
    const auto& wheel = y.w.Get<k_WheelAlignment>(tyre);
    EXPECT_TRUE(wheel.acoplado) << tyre;
    EXPECT_EQ(wheel.cfgJoint, coupling.cfgJoint) << tyre;
    EXPECT_EQ(wheel.engancheAcoplado, &coupling) << tyre;
    const bool left = std::string(tyre).find("Left") != std::string::npos;
    EXPECT_EQ(wheel.CorrespondingColliderRotation,
              &y.w.Get<haul::WheelCollider>(left ? "Truck/BackLeftWheel" : "Truck/BackRightWheel"))
        << "spun by the truck's back wheel on its side";
  }
}

TEST(TowTest, TheCameraButtonShowsTheRigFromAbove) {
  Yard y;
  y.Frame();
  EXPECT_FALSE(y.w.Object("CameraAbove").activeSelf());
  y.Frame(Phone({Touch{5, kCameraButton, {}, TouchPhase::Began}}));
  y.Frames(3);
  EXPECT_FALSE(y.w.Object("Main Camera").activeSelf());
  ASSERT_TRUE(y.w.Object("CameraAbove").activeSelf());
  const Vec3 camera = y.At("CameraAbove"), truck = y.At("Truck");
  EXPECT_GT(camera.y - truck.y, 20) << "high above";
  // Over the rig: the truck and the trailer standing behind it are in the picture.
  const auto& above = y.w.Get<haul::Camera>("CameraAbove");
  for (const char* part : {"Truck", "Acoplado"}) {
    const haul::Transform& t = y.w.Object(part).transform();
    for (const Vec3& p : haul::DrawnBounds::Of(t.object()).WorldCorners(t)) {
      const Vec3 s = above.WorldToScreenPoint(p, y.w.input.screenWidth, y.w.input.screenHeight);
      EXPECT_TRUE(s.z > 0 && s.x > 0 && s.x < float(y.w.input.screenWidth) && s.y > 0 &&
                  s.y < float(y.w.input.screenHeight))
          << part << " in the picture from above";
    }
  }
  y.Frame(Phone({Touch{5, kCameraButton, {}, TouchPhase::Began}}));
  EXPECT_TRUE(y.w.Object("Main Camera").activeSelf());
  EXPECT_FALSE(y.w.Object("CameraAbove").activeSelf());
}

}  // namespace
