/*
 * Checks wheel physics from the bare slip formula up to a four-wheeled truck that parks, sleeps,
 * brakes and steers. The truck scenarios build a fresh world, place ground under the body, let the
 * springs settle and only then measure, because the drop onto the suspension would otherwise show
 * up as creep or speed. Torques and steering angles are written straight to the wheel components
 * and take effect in the physics steps that follow. Time is counted in steps of 0.02 s, except in
 * the braking comparison, which steps the physics scene itself to vary the step length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "haul/physics/PhysicsWorld.h"
#include "haul/physics/WheelCollider.h"
#include "physics/PhysicsScene.h"

namespace haul::testing {
namespace {

constexpr float kTruckMass = 3000;

// A 3 t truck on four wheels, its body 1 m above the ground at rest height.
struct Truck {
  SceneObject* body;
  RigidBody* rb;
  // Front pair first, then rear pair: Steer relies on indices 0 and 1 being the front wheels, and
  // the driving test reads index 2 as a rear one.
  std::vector<WheelCollider*> wheels;

  Truck(TestWorld& w, Vec3 at, Quat rotation = Quat(1, 0, 0, 0)) {
    body = AddBox(w, "Truck", at, Vec3(2.4f, 1, 6), kTruckMass);
    body->transform().localRotation = rotation;
    rb = body->GetComponent<RigidBody>();
    rb->centerOfMass = Vec3(0, -0.2f, 0);
    const Vec3 corners[] = {
        {-1.1f, -0.5f, 2.2f}, {1.1f, -0.5f, 2.2f}, {-1.1f, -0.5f, -2.2f}, {1.1f, -0.5f, -2.2f}};
    // Each wheel is its own child object, mounted at the height of the box's bottom face, 0.5 m
    // below its centre.
    for (const Vec3& c : corners) {
      SceneObject* o = w.engine().CreateObject("Wheel", body);
      o->transform().localPosition = c;
      auto* wc = o->AddComponent<WheelCollider>();
      wc->radius = 0.5f;
      wc->suspensionDistance = 0.3f;
      wc->suspensionSpring = JointSpring{70000, 7000, 0.5f};
      wc->mass = 50;
      wheels.push_back(wc);
    }
  }
  void Motor(float torque) {
    for (auto* w : wheels) w->motorTorque = torque;
  }
  void Brake(float torque) {
    for (auto* w : wheels) w->brakeTorque = torque;
  }
  void Steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
  // Signed speed along the truck's own heading: negative when it rolls backwards, and blind to
  // sideways sliding.
  float speed() const { return glm::dot(rb->velocity, body->transform().forward()); }
};

// With no ground and no damping, spin must equal torque / inertia * time. The wheel counts as a
// solid disc, so inertia is ½·m·r² = 0.5 * 20 * 0.25 = 2.5, and 100 N·m for 1 s gives 40 rad/s.
TEST(WheelColliderTest, LiftedWheelSpinsUpAsTorqueOverInertia) {
  struct Case {
    float torque;  // N·m
    float seconds;
  };
  for (const Case c : {Case{100, 1}, Case{-100, 1}, Case{400, 0.5f}}) {
    TestWorld w;
    SceneObject* stand = AddBox(w, "Stand", Vec3(0, 10, 0), Vec3(1), 1);
    // Kinematic, so the stand neither falls nor is turned by the wheel's torque.
    stand->GetComponent<RigidBody>()->isKinematic = true;
    SceneObject* o = w.engine().CreateObject("Wheel", stand);
    auto* wheel = o->AddComponent<WheelCollider>();
    wheel->mass = 20;
    wheel->radius = 0.5f;
    // Any damping would leave the spin short of the plain formula below.
    wheel->wheelDampingRate = 0;
    wheel->motorTorque = c.torque;
    // The conversion to int truncates, so the added half rounds to the nearest count: 50 steps for
    // 1 s, 25 for 0.5 s.
    Steps(w, int(c.seconds / 0.02f + 0.5f));
    const float inertia = 0.5f * 20 * 0.25f;
    EXPECT_NEAR(wheel->spin(), c.torque / inertia * c.seconds, 1e-3f) << c.torque;
    EXPECT_NEAR(wheel->rpm(), wheel->spin() * 60 / (2 * 3.14159265f), 1e-3f);
    EXPECT_EQ(wheel->rpm() < 0, c.torque < 0);
    WheelHit hit;
    // A wheel in the air reports no hit, and the hit structure must then hold no collider and no
    // force.
    EXPECT_FALSE(wheel->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.force, 0);
    // A brake far stronger than needed stops the wheel and never turns it back.
    wheel->motorTorque = 0;
    // In one 0.02 s step this torque could change the spin by 1e6 / 2.5 * 0.02 = 8000 rad/s,
    // against the 40 or 80 the wheel has, so only a brake that stops at zero passes the exact
    // comparison.
    wheel->brakeTorque = 1e6f;
    Steps(w, 1);
    EXPECT_EQ(wheel->spin(), 0);
  }
}

// Forward slip takes the sign of surface speed minus ground speed, also in reverse: -12 over -10
// gives -2, so driving backwards is negative. Sideways slip takes the sign of the sideways speed.
TEST(WheelColliderTest, SlipSignsForWheelAndGroundSpeeds) {
  struct Case {
    float surface, forward, sideways;
    int forwardSign, sidewaysSign;
  };
  const Case cases[] = {
      {10, 10, 0, 0, 0},     // rolling freely
      {12, 10, 0, 1, 0},     // driving: the tyre turns faster than the ground passes
      {5, 10, 0, -1, 0},     // braking
      {0, 10, 0, -1, 0},     // locked
      {-12, -10, 0, -1, 0},  // driving backwards
      {-5, -10, 0, 1, 0},    // braking backwards
      {0, 0, 0, 0, 0},       // standing still
      {3, 0, 0, 1, 0},       // spinning on the spot
      {10, 10, 2, 0, 1},     // sliding to the right
      {0, 0, -0.5f, 0, -1},
  };
  for (const Case& c : cases) {
    float fwd = 0, side = 0;
    WheelCollider::Slip(c.surface, c.forward, c.sideways, fwd, side);
    // The cases with zero ground speed are the ones where a plain ratio to that speed would become
    // infinite or NaN.
    EXPECT_TRUE(std::isfinite(fwd) && std::isfinite(side));
    // The difference of the two comparisons yields 1, 0 or -1, with anything within 1e-6 of zero
    // counted as zero.
    EXPECT_EQ((fwd > 1e-6f) - (fwd < -1e-6f), c.forwardSign) << c.surface << " over " << c.forward;
    EXPECT_EQ((side > 1e-6f) - (side < -1e-6f), c.sidewaysSign) << c.sideways;
  }
}

TEST(WheelColliderTest, ParkedTruckCarriesItsWeightWithoutCreepingOrJitter) {
  TestWorld w;
  AddGround(w);
  Truck t(w, Vec3(0, 1.1f, 0));
  t.Brake(3000);
  // A sleeping body does not move at all, so waking it in each fixed step keeps the tyres and
  // springs working throughout the measurement.
  struct KeepAwake : BehaviourOf<KeepAwake> {
    void FixedUpdate() override { object().GetComponent<RigidBody>()->WakeUp(); }
  };
  t.body->AddComponent<KeepAwake>();
  Steps(w, 150);
  const Vec3 settled = t.body->transform().position();
  float worstSpeed = 0;
  for (int i = 0; i < 500; ++i) {
    Steps(w, 1);
    // The worst speed of any step catches jitter that ends where it began; the position check
    // after the loop catches slow drift that never gets fast.
    worstSpeed = std::max(worstSpeed, glm::length(t.rb->velocity));
  }
  EXPECT_LT(glm::length(t.body->transform().position() - settled), 0.001f);
  EXPECT_LT(worstSpeed, 0.01f);
  float load = 0;
  for (auto* wheel : t.wheels) {
    WheelHit hit;
    ASSERT_TRUE(wheel->GetGroundHit(hit));
    // The wheels sit at the truck's own bottom face, so this also shows that they find the ground
    // and not the body that carries them.
    EXPECT_EQ(&hit.collider->object(), w.engine().FindObject("Ground"));
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    load += hit.force;
  }
  // The four loads must add up to 3000 * 9.81 = 29430 N within 1%. The wheels' own 4 * 50 kg would
  // add 1962 N, well outside that margin, so only the body's mass may count.
  EXPECT_NEAR(load, kTruckMass * 9.81f, kTruckMass * 9.81f * 0.01f);
  // The wheel is drawn on the ground, below its suspension top.
  Vec3 pos;
  Quat rot;
  t.wheels[0]->GetWorldPose(pos, rot);
  EXPECT_NEAR(pos.y, 0.5f, 0.01f);
}

TEST(WheelColliderTest, ASleepingTruckWakesWhenDriven) {
  TestWorld w;
  AddGround(w);
  Truck t(w, Vec3(0, 1.05f, 0));
  Steps(w, 250);
  // Without this the test could pass on a truck that never fell asleep.
  ASSERT_TRUE(t.rb->Sleeping());
  // Nothing here calls WakeUp: the torque on the wheels alone has to wake the body.
  t.Motor(800);
  Steps(w, 50);
  EXPECT_FALSE(t.rb->Sleeping());
  EXPECT_GT(t.speed(), 0.3f);
}

TEST(WheelColliderTest, BrakedTruckHoldsOnATenDegreeSlope) {
  TestWorld w;
  const Quat tilt = glm::angleAxis(glm::radians(10.0f), Vec3(1, 0, 0));
  SceneObject* slope = AddBox(w, "Slope", Vec3(0, -0.5f, 0), Vec3(60, 1, 60), 0);
  slope->transform().localRotation = tilt;
  // Tilted with the slope, the truck starts about 1.09 m above its surface with its nose downhill.
  // Gravity pulls it along the slope with 3000 * 9.81 * sin 10°, about 5110 N.
  Truck t(w, tilt * Vec3(0, 1.1f, 0), tilt);
  t.Brake(5000);
  // Kept awake, so sleeping cannot hide a slow creep.
  struct KeepAwake : BehaviourOf<KeepAwake> {
    void FixedUpdate() override { object().GetComponent<RigidBody>()->WakeUp(); }
  };
  t.body->AddComponent<KeepAwake>();
  Steps(w, 200);  // settling on its springs
  const Vec3 settled = t.body->transform().position();
  Steps(w, 500);  // ten seconds
  EXPECT_LT(glm::length(t.body->transform().position() - settled), 0.01f);
}

// Stopping distance from 6 m/s at full brake, stepping the world directly at `dt`.
float StoppingDistance(float dt) {
  TestWorld w;
  AddGround(w);
  Truck t(w, Vec3(0, 1.05f, 0));
  for (int i = 0; i < int(2 / dt); ++i) w.physics().PhysicsStep(dt);
  t.rb->velocity = Vec3(0, 0, 6);
  // One step with the brakes off separates the sudden change of speed from the measurement, whose
  // start position is read after it.
  for (auto* wheel : t.wheels) wheel->brakeTorque = 0;
  w.physics().PhysicsStep(dt);
  const float start = t.body->transform().position().z;
  t.Brake(8000);
  // Ends at a near standstill or after 10 s of simulated time, so a truck that never stops cannot
  // hang the test.
  for (int i = 0; i < int(10 / dt) && std::abs(t.speed()) > 0.01f; ++i) w.physics().PhysicsStep(dt);
  return t.body->transform().position().z - start;
}

TEST(WheelColliderTest, BrakingDistanceDoesNotDependOnTheStep) {
  const float coarse = StoppingDistance(0.02f);
  const float fine = StoppingDistance(0.01f);
  // Two trucks that never moved would agree perfectly, so a real stopping distance is required
  // first.
  EXPECT_GT(fine, 1.0f);
  EXPECT_NEAR(coarse, fine, 0.05f * fine);
}

TEST(WheelColliderTest, DrivesTurnsAtFullLockAndBrakesStably) {
  TestWorld w;
  AddGround(w);
  Truck t(w, Vec3(0, 1.05f, 0));
  Steps(w, 50);
  t.Motor(1500);
  int steps = 0;
  while (t.speed() < 6 && steps < 1000) Steps(w, 1), ++steps;
  ASSERT_LT(steps, 1000);
  WheelHit hit;
  ASSERT_TRUE(t.wheels[2]->GetGroundHit(hit));
  EXPECT_GT(hit.forwardSlip, 0);  // driving
  EXPECT_GT(t.wheels[2]->rpm(), 0);
  t.Motor(0);
  t.Steer(35);
  const Vec3 headingBefore = t.body->transform().forward();
  Steps(w, 100);
  const Vec3 headingAfter = t.body->transform().forward();
  // For two level headings, the y part of their cross product is the sine of the angle between
  // them, positive when turning from +z towards +x. 0.3 asks for a turn of at least about 17
  // degrees.
  EXPECT_GT(glm::cross(headingBefore, headingAfter).y, 0.3f) << "turns right about up";
  EXPECT_GT(t.body->transform().up().y, 0.95f);
  t.Steer(0);
  t.Brake(8000);
  Steps(w, 200);
  // The full velocity is used here because speed() would miss a truck still sliding sideways.
  EXPECT_LT(glm::length(t.rb->velocity), 0.05f);
  EXPECT_GT(t.body->transform().up().y, 0.99f);
  for (auto* wheel : t.wheels) EXPECT_EQ(wheel->rpm(), 0);
}

}  // namespace
}  // namespace haul::testing
