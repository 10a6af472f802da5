// The truck of the practice yard driven from its real controls: off from rest up to the cap
// through the gears, on a phone too, in reverse, at full lock, on the brake, and into a crate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "haul/audio/AudioSource.h"
#include "haul/physics/RigidBody.h"
#include "haul/render/ScreenText.h"
#include "level/k_LevelManager.h"
#include "support/DrivingScreen.h"
#include "support/TestWorld.h"
#include "truck/k_CamionManejo.h"
#include "truck/k_PedalAcelerador.h"
#include "truck/k_PedalFreno.h"

namespace {

using namespace haul::testing::yard;

using haul::InputSnapshot;
using haul::Key;
using haul::Platform;
using haul::Touch;
using haul::TouchPhase;
using haul::Vec2;
using haul::Vec3;
using haul::testing::TestWorld;

InputSnapshot Keys(std::initializer_list<Key> held) {
  InputSnapshot s;
  for (Key k : held) s.keysHeld[static_cast<std::size_t>(k)] = true;
  return s;
}

// What one drive went through, frame by frame.
struct Drive {
  std::vector<Vec3> positions;  // after each frame
  std::vector<float> speeds;    // m/s, the whole velocity
  std::set<int> gears;
  float lowestUp = 1;  // the truck's up direction's least height: 1 upright, 0 on its side
};

class TruckDriveTest : public ::testing::Test {
 protected:
  void SetUp() override { w.Load("level_0"); }

  k_CamionManejo& truck() { return w.Get<k_CamionManejo>("Truck"); }

  void Frame(const InputSnapshot& input, Drive& d) {
    w.Run(1, input);
    const haul::Transform& t = w.Object("Truck").transform();
    d.positions.push_back(t.position());
    d.speeds.push_back(glm::length(w.Get<haul::RigidBody>("Truck").velocity));
    d.gears.insert(truck().CurrentGear);
    d.lowestUp = std::min(d.lowestUp, t.up().y);
  }
  // The position after `seconds` of a drive at 60 frames a second.
  static Vec3 At(const Drive& d, int seconds) {
    return d.positions[static_cast<std::size_t>(seconds * 60 - 1)];
  }

  // Ten seconds with the accelerator held: more than 30 m along +z, 5 to 7 m in the last
  // second, straight ahead, through every gear, at the cap within 4 s and not far over it.
  static void ExpectForwardRun(const Drive& d) {
    ASSERT_EQ(d.positions.size(), 600u);
    const Vec3 end = At(d, 10);
    EXPECT_GE(end.z, 30);
    EXPECT_NEAR(end.x, 0, 0.5f) << "straight ahead";
    const float lastSecond = glm::distance(At(d, 10), At(d, 9));
    EXPECT_GE(lastSecond, 5);
    EXPECT_LE(lastSecond, 7);
    EXPECT_EQ(d.gears, (std::set<int>{0, 1, 2})) << "shifts up on the way";
    EXPECT_GE(d.speeds[239], 5.9f) << "at the cap within 4 s";
    EXPECT_LT(*std::max_element(d.speeds.begin(), d.speeds.end()), 6.3f);
    EXPECT_GT(d.lowestUp, 0.99f);
  }

  TestWorld w;
};

TEST_F(TruckDriveTest, TheAcceleratorKeyTakesItToTheCapThroughTheGears) {
  Drive d;
  for (int f = 0; f < 600; ++f) Frame(Keys({Key::W}), d);
  ExpectForwardRun(d);
  EXPECT_FALSE(k_LevelManager::gameEnded) << "nothing in the way";
}

TEST_F(TruckDriveTest, AFingerOnThePedalDrivesItTheSame) {
  Drive d;
  Frame(Phone({Touch{1, kGas, {}, TouchPhase::Began}}), d);
  for (int f = 1; f < 600; ++f) Frame(Phone({Touch{1, kGas, {}, TouchPhase::Stationary}}), d);
  ExpectForwardRun(d);
}

TEST_F(TruckDriveTest, InReverseItBacksAwayAtItsCap) {
  w.Object("Acoplado").SetActive(false);  // room behind: the trailer stands there
  Drive d;
  Frame(Phone({Touch{2, kLever, {}, TouchPhase::Began}}), d);
  Frame(Phone({Touch{2, kLever, {}, TouchPhase::Ended}}), d);
  ASSERT_TRUE(w.Get<k_PalancaCambios>("GUIGameControls/kol").palancaReversa);
  Frame(Phone({Touch{1, kGas, {}, TouchPhase::Began}}), d);
  for (int f = 3; f < 600; ++f) Frame(Phone({Touch{1, kGas, {}, TouchPhase::Stationary}}), d);
  EXPECT_LT(At(d, 10).z, -20) << "backwards";
  const float lastSecond = glm::distance(At(d, 10), At(d, 9));
  EXPECT_LE(lastSecond, 3.5f);
  EXPECT_GE(lastSecond, 2.5f);
  EXPECT_EQ(d.gears, std::set<int>{0}) << "rolling back finds no other gear";
  EXPECT_FALSE(k_LevelManager::gameEnded) << "nothing in the way";
}

TEST_F(TruckDriveTest, FullLockAtTheCapTurnsWithoutTipping) {
  w.Object("Crates").SetActive(false);  // room to circle
  Drive d;
  for (int f = 0; f < 240; ++f) Frame(Keys({Key::W}), d);
  auto& volante = w.Get<t_kontrolmobile>("GUIGameControls/lastik");
  volante.SetEnabled(false);  // held at full lock right
  volante.angle = -volante.maximumAngle;
  const float heading = w.Object("Truck").transform().eulerAngles().y;
  float turned = 0, last = heading;
  for (int f = 0; f < 360; ++f) {
    Frame(Keys({Key::W}), d);
    const float now = w.Object("Truck").transform().eulerAngles().y;
    turned += std::remainder(now - last, 360.0f);
    last = now;
  }
  EXPECT_GT(d.lowestUp, 0.95f) << "stays on its wheels";
  EXPECT_GT(turned, 360) << "a full circle to the right within six seconds";
  EXPECT_GT(d.speeds.back(), 5);
  auto& front = w.Get<haul::WheelCollider>("Truck/FrontLeftWheel");
  EXPECT_NEAR(front.steerAngle, 500.0f / 12, 1e-3f);
  const haul::Transform& tyre = w.Object("Truck/TyreFrontLeft").transform();
  const haul::Transform& body = w.Object("Truck").transform();
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(tyre.right(), body.right()))), 500.0f / 12, 0.5f)
      << "the visible wheel steers with its collider";
}

TEST_F(TruckDriveTest, TheBrakeStopsItWithinAFewMetres) {
  Drive d;
  for (int f = 0; f < 300; ++f) Frame(Keys({Key::W}), d);
  const Vec3 braking = d.positions.back();
  for (int f = 0; f < 180; ++f) Frame(Keys({Key::S}), d);
  EXPECT_LT(d.speeds.back(), 0.05f);
  EXPECT_LT(glm::distance(d.positions.back(), braking), 5);
  for (auto* wheel : {truck().FrontLeftWheel, truck().backRightWheel}) EXPECT_EQ(wheel->brakeTorque, 5000);
}

TEST_F(TruckDriveTest, TheWheelsStandOnTheGroundAndThePanelReadsTheSlogan) {
  w.Run(60);
  for (const char* tyre :
       {"Truck/TyreFrontLeft", "Truck/TyreFrontRight", "Truck/TyreBackLeft", "Truck/TyreBackRight"})
    EXPECT_NEAR(w.Object(tyre).transform().position().y, 0.5f, 1e-3f) << tyre;
  EXPECT_EQ(w.Get<haul::WorldText>("Truck/BackPanelText").text, "Baba Yorgun");
  EXPECT_EQ(w.Get<haul::RigidBody>("Truck").centerOfMass,
            w.Object("Truck/CenterOfMass").transform().localPosition);
  EXPECT_TRUE(w.Get<haul::AudioSource>("Truck").isPlaying()) << "the engine runs from the start";
}

TEST_F(TruckDriveTest, DrivingIntoACrateEndsTheLevel) {
  w.Object("Crates/Crate3").transform().localPosition = Vec3(0, 0.75f, 20);
  for (int f = 0; f < 600 && !k_LevelManager::gameEnded; ++f) w.Run(1, Keys({Key::W}));
  ASSERT_TRUE(k_LevelManager::gameEnded);
  EXPECT_EQ(w.Get<haul::ScreenText>("GUIResults/ResultLabel").text, "Oh no, you have crashed !!");
  EXPECT_TRUE(w.Object("GUIResults").activeInHierarchy());
  EXPECT_FALSE(w.Object("GUIGameControls").activeInHierarchy());
  EXPECT_EQ(w.Get<haul::AudioSource>("Truck").oneShotsPlaying(), 1u);
  EXPECT_NEAR(w.Object("Truck").transform().position().z, 20 - 0.75f - 3.2f, 0.5f) << "at the crate";

  // The pedals went with the driving screen: keys still held, or a finger resting where a
  // pedal was, drive nothing behind the results panel.
  InputSnapshot pressing = Keys({Key::W});
  pressing.touches = {Touch{1, kGas, {}, TouchPhase::Stationary}};
  pressing.keysHeld[static_cast<std::size_t>(Key::S)] = true;
  w.Run(30, pressing);
  EXPECT_EQ(w.Get<k_PedalAcelerador>("GUIGameControls/gaz").forward, 0);
  EXPECT_EQ(w.Get<k_PedalFreno>("GUIGameControls/fren").brake, 0);
  EXPECT_EQ(w.Get<k_CamionManejo>("Truck").FrontLeftWheel->motorTorque, 0) << "no torque behind the panel";
}

// The same yard run by the program itself, headless from a script, as a player's recorded
// drive would be.
class TruckDriveHeadless : public ::testing::Test {
 protected:
  void TearDown() override { std::remove(script_.c_str()); }

  nlohmann::json Run(const std::string& script, int frames, const char* platform = "desktop") {
    std::ofstream(script_) << script;
    std::ostringstream out, err;
    const int code =
        haul::Game::Main({"--headless", "--platform", platform, "--scene", "level_0", "--frames",
                          std::to_string(frames), "--input", script_, "--prefs", ":memory:", "--report"},
                         out, err);
    EXPECT_EQ(code, 0) << err.str();
    std::string text = out.str();
    text.erase(0, text.rfind('\n', text.size() - 2) + 1);
    return nlohmann::json::parse(text);
  }
  static Vec3 TruckAt(const nlohmann::json& report) {
    const auto& p = report["objects"]["Truck"]["position"];
    return Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
  }

 private:
  std::string script_ = ::testing::TempDir() + "truck-drive-" + std::to_string(::getpid()) + ".txt";
};

TEST_F(TruckDriveHeadless, TheScriptedAcceleratorMovesTheTruckAlongZ) {
  const Vec3 nine = TruckAt(Run("0 key W down\n", 540)), ten = TruckAt(Run("0 key W down\n", 600));
  EXPECT_GE(ten.z, 30);
  EXPECT_GE(ten.z - nine.z, 5);
  EXPECT_LE(ten.z - nine.z, 7);
}

TEST_F(TruckDriveHeadless, SteeringIntoTheCratesOnAPhoneEndsTheLevel) {
  // A finger on the accelerator; another turns the wheel about one and a quarter turns to
  // the left, into the crates by the start.
  const auto report =
      Run("0 touch 1 began 1174 128\n"
          "0 touch 2 began 190 280\n1 touch 2 moved 90 180\n2 touch 2 moved 190 80\n"
          "3 touch 2 moved 290 180\n4 touch 2 moved 190 280\n5 touch 2 moved 90 180\n",
          600, "android");
  EXPECT_EQ(report["gameEnded"], true);
  EXPECT_EQ(report["texts"]["GUIResults/ResultLabel"], "Oh no, you have crashed !!");
  EXPECT_LT(TruckAt(report).x, 0) << "it went left";
}

}  // namespace
