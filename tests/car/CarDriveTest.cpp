// The car's controller: what it does when its scene starts, the drive torque it makes from
// the controls (the drag always taken off), the brakes cutting the drive, the steering that
// weakens with speed, the cabin wheel after it, the brake lights and the visible wheels.
#include <gtest/gtest.h>

#include "car/car.h"
#include "haul/physics/RigidBody.h"
#include "haul/prefs/PreferenceStore.h"
#include "haul/render/MeshRenderer.h"
#include "tests/car/CarYard.h"

namespace haul::testing {
namespace {

using caryard::Middle;
using caryard::Phone;

class CarDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.prefs().SetInt("gameended", 7);
    caryard::Load(world);
    world.Run(60, Phone({}));  // settled on its springs
  }
  car& c() { return world.Get<car>("Car"); }
  Color Tint(const char* light) {
    return world.Get<MeshRenderer>(light).material().GetColor(Material::kTintColor);
  }
  TestWorld world;
};

TEST_F(CarDriveTest, StartingTheSceneSetsTheCarUp) {
  EXPECT_EQ(world.prefs().GetInt("gameended", -1), 0);
  EXPECT_EQ(world.Get<RigidBody>("Car").centerOfMass,
            world.Object("Car/CenterOfMass").transform().localPosition);
  EXPECT_FALSE(world.Object("Car/Hands").activeSelf()) << "the hands wait for the cabin camera";
  EXPECT_EQ(c().rot, EulerDegrees(Vec3(-63, 0, 0))) << "the cabin wheel's turn as the car holds it";
  // The lights' colour is the first light's tint; only its alpha changes from then on.
  const Color first{0.9f, 0.1f, 0.08f, 0.5f};
  EXPECT_EQ(c().color.r, first.r);
  EXPECT_EQ(c().color.g, first.g);
  EXPECT_EQ(c().color.b, first.b);
}

TEST_F(CarDriveTest, TheDriveTorqueIsTheAcceleratorLessTheDragWhicheverWayTheCarGoes) {
  struct Case {
    const char* what;
    int forward;
    bool reverse;
    float drag;
    float torque;
  };
  const Case cases[] = {
      {"full accelerator", 1, false, 0, 1000},
      {"full accelerator at speed: the drag holds it back", 1, false, 120, 880},
      {"accelerator and reverse: the drag adds to the reverse torque", 1, true, 50, -1050},
      {"no accelerator at speed: the drag alone, slowing forward travel", 0, false, 80, -80},
      {"no accelerator in reverse: the drag alone all the same", 0, true, 80, -80},
  };
  for (const Case& k : cases) {
    c().gazver->forward = k.forward;
    c().palancaCambios->palancaReversa = k.reverse;
    c().Fdrag = k.drag;
    c().control();
    EXPECT_FLOAT_EQ(c().torque, k.torque) << k.what;
    EXPECT_FLOAT_EQ(c().WheelRearLeft->motorTorque, k.torque) << k.what;
    EXPECT_FLOAT_EQ(c().WheelRearRight->motorTorque, k.torque) << k.what;
    EXPECT_EQ(c().WheelFrontLeft->motorTorque, 0) << "the front wheels are never driven";
    EXPECT_EQ(c().WheelFrontRight->motorTorque, 0);
  }
  // The drag of a physics step is Cdrag times the speed in km/h, squared.
  c().speed = 0;
  c().FixedUpdate();
  c().Cdrag = 0.2f;
  world.Get<RigidBody>("Car").velocity = Vec3(0, 0, 10);  // 36 km/h
  c().FixedUpdate();
  EXPECT_NEAR(c().speed, 36, 1e-3f);
  EXPECT_NEAR(c().Fdrag, 0.2f * 36 * 36, 1e-2f);
}

TEST_F(CarDriveTest, TheBrakeHoldsEveryWheelCutsTheDriveAndLightsTheLights) {
  c().gazver->forward = 1;
  c().frenver->brake = 1;
  c().control();
  c().HandBrake();
  EXPECT_TRUE(c().braked);
  for (WheelCollider* w : {c().WheelFrontLeft, c().WheelFrontRight, c().WheelRearLeft, c().WheelRearRight})
    EXPECT_EQ(w->brakeTorque, c().maxBrakeTorque);
  EXPECT_EQ(c().WheelRearLeft->motorTorque, 0) << "braking cuts the drive of the step";
  EXPECT_EQ(c().WheelRearRight->motorTorque, 0);
  EXPECT_EQ(c().color.a, 1.0f);
  c().frenver->brake = 0;
  c().HandBrake();
  EXPECT_FALSE(c().braked);
  EXPECT_EQ(c().WheelFrontLeft->brakeTorque, 0);
  EXPECT_EQ(c().color.a, 0.5f);

  // Held together on the screen, brake and accelerator leave the car where it stands, with
  // every brake light bright in the car's colour.
  const auto ground = [&] {
    const Vec3 p = world.Object("Car").transform().position();
    return Vec2(p.x, p.z);
  };
  const Vec2 start = ground();
  const InputSnapshot both =
      Phone({Touch{1, Middle(world, "CarControls/Gas"), {}, TouchPhase::Stationary},
             Touch{2, Middle(world, "CarControls/Brake"), {}, TouchPhase::Stationary}});
  world.Run(90, both);
  EXPECT_LT(glm::length(ground() - start), 0.02f);
  EXPECT_LT(c().speed, 0.5f);
  for (const char* light : {"Car/BrakeLightLeft", "Car/BrakeLightRight", "Car/HighBrakeLight"})
    EXPECT_EQ(Tint(light), (Color{0.9f, 0.1f, 0.08f, 1.0f})) << light;
  world.Run(2, Phone({}));
  EXPECT_EQ(Tint("Car/BrakeLightLeft"), (Color{0.9f, 0.1f, 0.08f, 0.5f})) << "dim again";
}

TEST_F(CarDriveTest, SteeringWeakensWithSpeedAndTheCabinWheelFollowsTenTimesOver) {
  struct Case {
    float wheel;  // degrees of the screen's wheel
    float kmh;
    float front;  // degrees of the front wheels
  };
  const Case cases[] = {{450, 0, 32},  {200, 0, 32 * 200.0f / 450}, {450, 162, 1},
                        {450, 300, 1}, {-450, 81, -16.5f},          {0, 50, 0}};
  for (const Case& k : cases)
    EXPECT_NEAR(c().FrontWheelAngle(k.wheel, k.kmh), k.front, 1e-4f) << k.wheel << " at " << k.kmh;

  // At a standstill the wobble is nothing; the cabin wheel eases toward ten times the front
  // wheels' angle by the frame time each frame.
  c().kol->wheelAngle = 200;
  c().speed = 0;
  c().oldAngle = 0;
  c().angleChangeTimer = 1;
  const float front = 32 * 200.0f / 450;
  world.Run(1, Phone({Touch{1, Middle(world, "CarControls/SteeringWheel"), {}, TouchPhase::Stationary}}),
            0.1f);
  EXPECT_NEAR(c().WheelFrontLeft->steerAngle, front, 1e-3f);
  EXPECT_NEAR(c().WheelFrontRight->steerAngle, front, 1e-3f);
  EXPECT_NEAR(c().steerWheelAngle, front * 10 * 0.1f, 1e-2f);
  EXPECT_EQ(c().timer, 0) << "each frame blends afresh";
  const Quat expected = c().rot * glm::angleAxis(glm::radians(c().steerWheelAngle), Vec3(0, 1, 0));
  EXPECT_GT(std::abs(glm::dot(world.Object("Car/SteerWheel").transform().localRotation, expected)), 0.99999f);
}

TEST_F(CarDriveTest, AtSpeedTheCabinWheelWobblesButTheFrontWheelsDoNot) {
  c().kol->wheelAngle = 0;
  c().speed = 100;
  float least = 1e9f, most = -1e9f;
  for (int frame = 0; frame < 240; ++frame) {
    c().SteerWheelControl();
    least = std::min(least, c().steerwheelOffset);
    most = std::max(most, c().steerwheelOffset);
    EXPECT_EQ(c().WheelFrontLeft->steerAngle, 0);
  }
  EXPECT_GE(least, -0.4f * 100);
  EXPECT_LE(most, 0.4f * 100);
  EXPECT_LT(least, most) << "redrawn now and then";
}

TEST_F(CarDriveTest, HoldingTheAcceleratorDrivesTheCarOffWithItsWheelsWhereThePhysicsPutsThem) {
  const InputSnapshot gas = Phone({Touch{1, Middle(world, "CarControls/Gas"), {}, TouchPhase::Stationary}});
  world.Run(120, gas);
  EXPECT_GT(c().speed, 20);
  EXPECT_GT(world.Object("Car").transform().position().z, 4) << "forward is +z";
  EXPECT_NEAR(c().torque, c().maxTorque - c().Fdrag, 1);
  Vec3 p;
  Quat q;
  c().WheelFrontLeft->GetWorldPose(p, q);
  world.Run(1, gas);
  // The visible wheel took the pose of the last step before it, and rides with the body since.
  EXPECT_LT(glm::length(world.Object("Car/TyreFrontLeft").transform().position() - p), 0.6f);
  c().WheelRearRight->GetWorldPose(p, q);
  c().WheelOffset(c().wheelRR, c().WheelRearRight);
  EXPECT_LT(glm::length(world.Object("Car/TyreRearRight").transform().position() - p), 1e-4f);

  // The lever in reverse, still on the accelerator: the car slows, stops and backs away.
  world.Run(1, Phone({Touch{2, Middle(world, "CarControls/Lever"), {}, TouchPhase::Ended}}));
  ASSERT_TRUE(c().palancaCambios->palancaReversa);
  const float z = world.Object("Car").transform().position().z;
  world.Run(600, gas);
  EXPECT_LT(world.Object("Car").transform().position().z, z - 5);
  EXPECT_LT(world.Get<RigidBody>("Car").velocity.z, -2);
}

}  // namespace
}  // namespace haul::testing
