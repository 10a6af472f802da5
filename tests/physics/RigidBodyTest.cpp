/*
 * Compares the motion of rigid bodies with results worked out by hand: free fall, impulses on and
 * off the centre of mass, drag, pushing, sleep and bounce. Steps advances the world by one 0.02 s
 * step a frame, while the tests about the time scale also call Run themselves to pass frames in
 * which no step, or more than one, is due. Forces and settings go in through the RigidBody, and
 * the outcome is read from it and from the transform.
 */
#include <gtest/gtest.h>

#include "haul/physics/PhysicsWorld.h"
#include "physics/PhysicsScene.h"

namespace haul::testing {
namespace {

TEST(RigidBodyTest, FallsOneLibraryStepPerFixedStep) {
  TestWorld w;
  SceneObject* ball = AddBox(w, "Ball", Vec3(0, 100, 0), Vec3(1), 2);
  Steps(w, 50);
  EXPECT_EQ(w.physics().stepCount(), 50);
  // Semi-implicit Euler: v_n = g n dt, y_n = y0 - g dt² n(n+1)/2.
  const float dt = 0.02f, g = 9.81f;
  EXPECT_NEAR(ball->GetComponent<RigidBody>()->velocity.y, -g * 50 * dt, 1e-3f);
  // 100 - 9.81 * 0.0004 * 1275 = 94.997. The textbook g t²/2 would give 95.095, far outside the
  // tolerance, so this pins down the way of integrating as well as the number of steps.
  EXPECT_NEAR(ball->transform().position().y, 100 - g * dt * dt * 50 * 51 / 2, 1e-3f);
}

TEST(RigidBodyTest, NoStepAtTimeScaleZeroAndAtMostSixteenAFrame) {
  TestWorld w;
  SceneObject* ball = AddBox(w, "Ball", Vec3(0, 100, 0), Vec3(1), 1);
  w.engine().SetTimeScale(0);
  w.Run(10, 0.02f);
  EXPECT_EQ(w.physics().stepCount(), 0);
  // Compared exactly, since with no step taken nothing may have written to the position.
  EXPECT_EQ(ball->transform().position().y, 100);
  w.engine().SetTimeScale(1);
  // One second holds 50 fixed steps of 0.02 s, but a single frame carries out no more than 16 of
  // them.
  w.Run(1, 1.0f);
  EXPECT_EQ(w.physics().stepCount(), 16);
}

TEST(RigidBodyTest, CentreOfMassOffsetKeepsTheObjectOrigin) {
  TestWorld w;
  SceneObject* o = AddBox(w, "Plank", Vec3(3, 10, 0), Vec3(4, 0.2f, 1), 5);
  RigidBody* rb = o->GetComponent<RigidBody>();
  rb->centerOfMass = Vec3(1.5f, 0, 0);
  rb->useGravity = false;
  Steps(w, 1);
  // The body turns about a point 1.5 m away from the object's origin, yet the transform must keep
  // showing the origin. The centre of mass then lies at 3 + 1.5 = 4.5.
  EXPECT_NEAR(glm::length(o->transform().position() - Vec3(3, 10, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - Vec3(4.5f, 10, 0)), 0, 1e-5f);
  // A push through the centre of mass moves it without turning it.
  rb->AddForceAtPosition(Vec3(0, 50, 0), rb->worldCenterOfMass(), ForceMode::Impulse);
  Steps(w, 10);
  EXPECT_NEAR(glm::length(rb->angularVelocity), 0, 1e-4f);
  // An impulse of 50 on 5 kg gives 10 m/s, and without gravity or drag it stays that way for all
  // ten steps.
  EXPECT_NEAR(rb->velocity.y, 10, 1e-3f);
  // Pushing at the object's origin, off the centre, turns it.
  rb->AddForceAtPosition(Vec3(0, 5, 0), o->transform().position(), ForceMode::Impulse);
  Steps(w, 1);
  // The origin lies 1.5 m to the left of the centre, so the upward push turns the plank about z.
  // Only the size of the spin is checked, not its sign.
  EXPECT_GT(std::abs(rb->angularVelocity.z), 0.1f);
}

TEST(RigidBodyTest, KinematicBodyFollowsItsTransformAndPushes) {
  TestWorld w;
  AddGround(w);
  SceneObject* pusher = AddBox(w, "Pusher", Vec3(0, 1, 0), Vec3(1, 2, 3), 100);
  pusher->GetComponent<RigidBody>()->isKinematic = true;
  SceneObject* box = AddBox(w, "Box", Vec3(1.5f, 0.5f, 0), Vec3(1), 1);
  Steps(w, 10);
  for (int i = 0; i < 50; ++i) {
    pusher->transform().localPosition.x += 0.04f;
    Steps(w, 1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(pusher->transform().position().y, 1.0f, 1e-6f);  // gravity does not touch it
  // The pusher travels 50 * 0.04 = 2 m, which brings its front face from x = 0.5 to 2.5. A box
  // left standing would still be at 1.5.
  EXPECT_GT(box->transform().position().x, 2.4f);
  // Nobody sets this velocity: it follows from the transform's movement, 0.04 m in 0.02 s.
  EXPECT_NEAR(pusher->GetComponent<RigidBody>()->velocity.x, 2.0f, 0.05f);
}

TEST(RigidBodyTest, FrozenRotationAndDrag) {
  TestWorld w;
  SceneObject* o = AddBox(w, "Box", Vec3(0, 10, 0), Vec3(1), 1);
  RigidBody* rb = o->GetComponent<RigidBody>();
  rb->useGravity = false;
  rb->freezeRotation = true;
  rb->drag = 1;
  rb->velocity = Vec3(10, 0, 0);
  rb->AddTorque(Vec3(0, 0, 100), ForceMode::Impulse);
  Steps(w, 50);  // one second
  EXPECT_NEAR(glm::length(rb->angularVelocity), 0, 1e-6f);
  // 10 / e is about 3.68. Drag applied step by step comes out slightly different, 10 * 0.98^50 =
  // 3.64 for instance, and the tolerance leaves room for that.
  EXPECT_NEAR(rb->velocity.x, 10 * std::exp(-1.0f), 0.05f);
}

TEST(RigidBodyTest, SleepsAtRestAndWakesWhenAsked) {
  TestWorld w;
  AddGround(w);
  SceneObject* o = AddBox(w, "Box", Vec3(0, 0.5f, 0), Vec3(1), 1);
  RigidBody* rb = o->GetComponent<RigidBody>();
  Steps(w, 200);
  EXPECT_TRUE(rb->Sleeping());
  rb->WakeUp();
  // After waking, the box must stay awake for at least this step although it still lies at rest.
  Steps(w, 1);
  EXPECT_FALSE(rb->Sleeping());
  Steps(w, 200);
  ASSERT_TRUE(rb->Sleeping());
  // Given to a sleeping body, the impulse must wake it by itself, with no call to WakeUp. It is
  // worth 50 m/s, so friction in one step leaves far more than the 10 asked for.
  rb->AddForce(Vec3(0, 0, 50), ForceMode::Impulse);
  Steps(w, 1);
  EXPECT_FALSE(rb->Sleeping());
  EXPECT_GT(rb->velocity.z, 10);
}

TEST(RigidBodyTest, ForcesWaitForTheNextStep) {
  TestWorld w;
  SceneObject* o = AddBox(w, "Box", Vec3(0, 10, 0), Vec3(1), 2);
  RigidBody* rb = o->GetComponent<RigidBody>();
  rb->useGravity = false;
  Steps(w, 1);
  w.engine().SetTimeScale(0);
  rb->AddForce(Vec3(4, 0, 0));  // 2 m/s² for one step
  // Frames pass but no step does, so the force must neither act nor be lost.
  w.Run(5, 0.02f);
  EXPECT_EQ(rb->velocity.x, 0);
  w.engine().SetTimeScale(1);
  Steps(w, 3);
  // Three steps have run, yet the speed is that of one: the force is used up by the first step and
  // does not carry on.
  EXPECT_NEAR(rb->velocity.x, 2 * 0.02f, 1e-5f);
}

TEST(RigidBodyTest, BuildsFromASceneFileWithChildColliders) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(R"({"objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [50, 1, 50], "center": [0, -0.5, 0]}]},
    {"name": "Cart", "position": [0, 3, 0], "components": [{"type": "RigidBody", "mass": 10}],
     "children": [
       {"name": "Left", "position": [-1, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]},
       {"name": "Right", "position": [1, 0, 0], "components": [{"type": "CapsuleCollider", "radius": 0.5,
         "height": 2, "direction": "z"}]},
       {"name": "Top", "position": [0, 1, 0], "components": [{"type": "CylinderCollider", "radius": 0.3,
         "height": 1}]}]}]})"));
  // The fall of 2.5 m takes about 0.7 s, and the rest of the 3 s lets the cart come to rest.
  Steps(w, 150);
  SceneObject& cart = w.Object("Cart");
  // Resting on the sphere and the capsule, both of radius 0.5.
  EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.03f);
  // The sphere sits on a child without a body of its own and belongs to the body of the parent.
  EXPECT_EQ(w.Object("Cart/Left").GetComponent<SphereCollider>()->attachedRigidbody(),
            cart.GetComponent<RigidBody>());
}

TEST(RigidBodyTest, BouncinessIsTheLargerOfTheTwo) {
  TestWorld w;
  AddGround(w);
  SceneObject* ball = w.engine().CreateObject("Ball");
  ball->transform().localPosition = Vec3(0, 3, 0);
  ball->AddComponent<RigidBody>();
  auto* sphere = ball->AddComponent<SphereCollider>();
  sphere->bounciness = 0.8f;
  float peakAfterBounce = 0;
  bool bounced = false;
  for (int i = 0; i < 150; ++i) {
    Steps(w, 1);
    const float vy = ball->GetComponent<RigidBody>()->velocity.y;
    if (vy > 0.5f) bounced = true;
    // Counts only once the ball has moved upwards, as otherwise the starting height of 3 would
    // pass for the peak.
    if (bounced) peakAfterBounce = std::max(peakAfterBounce, ball->transform().position().y);
  }
  EXPECT_TRUE(bounced);
  // A rebound at 0.8 regains 0.8² = 0.64 of the drop, about 1.6 m out of 2.5. Averaged with a
  // surface of 0 it would be 0.4, which regains only 0.16 and stays well below this mark.
  EXPECT_GT(peakAfterBounce, 1.5f);
}

}  // namespace
}  // namespace haul::testing
