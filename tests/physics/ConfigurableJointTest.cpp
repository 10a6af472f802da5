/*
 * Steps small worlds of boxes and compares where the bodies end up with what a ConfigurableJoint's
 * settings allow. The tests switch axes between Free, Limited and Locked, or set and clear
 * connectedBody, while the world is running, and step it again before they read a transform. The
 * first three tie a single box to the world; the last two use Hitch, a truck and a trailer without
 * gravity, so that only the joint and the applied forces move them.
 */
#include <gtest/gtest.h>

#include <random>

#include "haul/physics/ConfigurableJoint.h"
#include "physics/PhysicsScene.h"

namespace haul::testing {
namespace {

TEST(ConfigurableJointTest, WithoutAConnectedBodyHoldsAgainstTheWorldWhereItStands) {
  TestWorld w;
  SceneObject* lamp = AddBox(w, "Lamp", Vec3(2, 5, 1), Vec3(0.5f), 10);
  auto* joint = lamp->AddComponent<ConfigurableJoint>();
  joint->anchor = Vec3(0, 1, 0);  // hangs from a point above it
  Steps(w, 100);
  // 100 steps are two seconds, in which a loose lamp would fall almost 20 m, so the small
  // tolerance leaves no doubt that the joint carries it.
  EXPECT_LT(glm::length(lamp->transform().position() - Vec3(2, 5, 1)), 0.002f);
}

TEST(ConfigurableJointTest, FreeThenLockedHoldsWhereTheAxisIsNow) {
  TestWorld w;
  SceneObject* o = AddBox(w, "Slider", Vec3(0, 10, 0), Vec3(1), 5);
  auto* joint = o->AddComponent<ConfigurableJoint>();
  Steps(w, 10);
  EXPECT_NEAR(o->transform().position().y, 10, 0.002f);
  joint->yMotion = JointMotion::Free;
  Steps(w, 25);  // half a second of falling
  const float dropped = o->transform().position().y;
  // Half a second of free fall is 0.5 * 9.81 * 0.25, about 1.2 m, which puts the box near 8.8.
  EXPECT_LT(dropped, 9);
  EXPECT_NEAR(o->transform().position().x, 0, 1e-3f);
  joint->yMotion = JointMotion::Locked;
  Steps(w, 50);
  // Held near where it was when locked, not pulled back to the start.
  EXPECT_NEAR(o->transform().position().y, dropped, 0.1f);
  // The wide tolerance above leaves room for stopping the fall. From here on the box must not
  // creep, so the second check is much tighter.
  const float held = o->transform().position().y;
  Steps(w, 50);
  EXPECT_NEAR(o->transform().position().y, held, 0.002f);
  joint->yMotion = JointMotion::Limited;
  // The box hangs near 8.8, outside the new range of 10 - 0.5 to 10 + 0.5. The joint has to lift
  // it to the lower edge, 9.5, where gravity then keeps it.
  joint->linearLimit.limit = 0.5f;
  Steps(w, 100);
  // Limited around where the joint was made.
  EXPECT_NEAR(o->transform().position().y, 9.5f, 0.02f);
}

TEST(ConfigurableJointTest, AngularLimitsBoundTheTurnAndLockHoldsTheCurrentAngle) {
  TestWorld w;
  SceneObject* o = AddBox(w, "Flap", Vec3(0, 5, 0), Vec3(1, 0.2f, 2), 10);
  // Without gravity the torque alone decides which limit the flap rests against.
  o->GetComponent<RigidBody>()->useGravity = false;
  auto* joint = o->AddComponent<ConfigurableJoint>();
  joint->angularXMotion = JointMotion::Limited;
  joint->lowAngularXLimit.limit = -10;
  joint->highAngularXLimit.limit = 20;
  joint->angularYMotion = joint->angularZMotion = JointMotion::Locked;
  auto pitch = [&] { return glm::degrees(glm::eulerAngles(o->transform().rotation()).x); };
  for (float torque : {200.0f, -200.0f}) {
    for (int i = 0; i < 100; ++i) {
      // Added again before each step to keep pushing for the whole two seconds, so the angle is
      // read while the flap is pressed against its limit.
      o->GetComponent<RigidBody>()->AddTorque(Vec3(torque, 0, 0));
      Steps(w, 1);
    }
    EXPECT_NEAR(pitch(), torque > 0 ? 20 : -10, 1.5f) << torque;
    EXPECT_NEAR(glm::eulerAngles(o->transform().rotation()).y, 0, 0.01f);
  }
  joint->angularXMotion = JointMotion::Free;
  // Replaces whatever spin the torque loop left. 0.5 rad/s over 40 steps of 0.02 s is 0.4 rad, so
  // the flap should end near 13 degrees.
  o->GetComponent<RigidBody>()->angularVelocity = Vec3(0.5f, 0, 0);
  Steps(w, 40);
  const float turned = pitch();
  EXPECT_GT(turned, 5);  // free: from -10 degrees it turns about 23 more
  joint->angularXMotion = JointMotion::Locked;
  // The torque tries to turn the flap on from the angle it was locked at; a lock that aimed for
  // the starting angle of 0 would fail as well.
  for (int i = 0; i < 50; ++i) {
    o->GetComponent<RigidBody>()->AddTorque(Vec3(100, 0, 0));
    Steps(w, 1);
  }
  EXPECT_NEAR(pitch(), turned, 2.0f);
}

// The object pointers lead into w, so they are good only as long as the Hitch itself. The joint
// sits on the trailer, and its linear axes start Free, which leaves the trailer untied until a
// test locks them.
struct Hitch {
  TestWorld w;
  SceneObject* truck;
  SceneObject* trailer;
  ConfigurableJoint* joint;
  Hitch(Vec3 truckAt, Quat truckRot, Vec3 trailerAt, Quat trailerRot) {
    truck = AddBox(w, "Truck", truckAt, Vec3(2.5f, 1, 6), 3000);
    truck->transform().localRotation = truckRot;
    trailer = AddBox(w, "Trailer", trailerAt, Vec3(2.5f, 1.2f, 10), 6000);
    trailer->transform().localRotation = trailerRot;
    for (SceneObject* o : {truck, trailer}) o->GetComponent<RigidBody>()->useGravity = false;
    joint = trailer->AddComponent<ConfigurableJoint>();
    joint->anchor = Vec3(0, 0, 4.5f);
    joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Free;
  }
  Vec3 AnchorOnTrailer() const { return trailer->transform().TransformPoint(joint->anchor); }
};

TEST(ConfigurableJointTest, AttachingAtRandomPosesKeepsTheRelativePose) {
  // The fixed seed gives the same poses on each run, so a failure reported with its index can be
  // repeated.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1, 1);
  for (int i = 0; i < 6; ++i) {
    // The quaternion is given as w, x, y, z. With w at 1, a y of 1 alone is a yaw of 90 degrees,
    // while the factor 0.3 keeps pitch and roll small.
    const Quat truckRot = glm::normalize(Quat(1, u(rng) * 0.3f, u(rng), u(rng) * 0.3f));
    const Quat trailerRot = glm::normalize(Quat(1, u(rng) * 0.3f, u(rng), u(rng) * 0.3f));
    Hitch h(Vec3(u(rng) * 5, 3 + u(rng), u(rng) * 5), truckRot, Vec3(u(rng) * 5 + 20, 3, u(rng) * 5),
            trailerRot);
    h.joint->xMotion = h.joint->yMotion = h.joint->zMotion = JointMotion::Locked;
    h.joint->angularXMotion = h.joint->angularYMotion = h.joint->angularZMotion = JointMotion::Locked;
    Steps(h.w, 2);  // held against the world
    const Vec3 truckWas = h.truck->transform().position();
    const Vec3 trailerWas = h.trailer->transform().position();
    // The trailer's place in the truck's own frame, which stays the same while the two move and
    // turn as one body.
    const Vec3 offset = glm::inverse(h.truck->transform().rotation()) * (trailerWas - truckWas);
    h.joint->connectedBody = h.truck->GetComponent<RigidBody>();
    Steps(h.w, 5);
    EXPECT_LT(glm::length(h.truck->transform().position() - truckWas), 1e-3f) << i;
    EXPECT_LT(glm::length(h.trailer->transform().position() - trailerWas), 1e-3f) << i;
    // Moving the truck carries the trailer rigidly.
    h.truck->GetComponent<RigidBody>()->AddForce(Vec3(0, 0, 9000) * 20.0f);
    // The 180000 N act for one step on 9000 kg together, which gives 0.4 m/s, or about 0.16 m over
    // these 20 steps, well above the 0.01 m asked for below.
    Steps(h.w, 20);
    const Vec3 nowOffset = glm::inverse(h.truck->transform().rotation()) *
                           (h.trailer->transform().position() - h.truck->transform().position());
    EXPECT_LT(glm::length(nowOffset - offset), 0.01f) << i;
    EXPECT_GT(glm::length(h.trailer->transform().position() - trailerWas), 0.01f) << i;
    // Let go: the trailer goes back to holding where it stands.
    h.joint->connectedBody = nullptr;
    Steps(h.w, 2);
    const Vec3 released = h.trailer->transform().position();
    Steps(h.w, 20);
    EXPECT_LT(glm::length(h.trailer->transform().position() - released), 0.01f) << i;
  }
}

TEST(ConfigurableJointTest, HitchStaysTightPullingTwiceTheTrucksMass) {
  // The anchor lies at -7.5 + 4.5 = -3, right at the rear face of the 6 m truck. The trailer's
  // front reaches to -2.5, half a metre into the truck.
  Hitch h(Vec3(0, 3, 0), Quat(1, 0, 0, 0), Vec3(0, 3, -7.5f), Quat(1, 0, 0, 0));
  h.joint->xMotion = h.joint->yMotion = h.joint->zMotion = JointMotion::Locked;
  h.joint->connectedBody = h.truck->GetComponent<RigidBody>();
  auto* log = h.truck->AddComponent<EventLog>();
  Steps(h.w, 2);
  // Remembers the hitch point in the truck's frame. Later its distance from the trailer's anchor
  // is the gap in the joint, however the two are turned.
  const Vec3 kingpin = h.truck->transform().InverseTransformPoint(h.AnchorOnTrailer());
  float worst = 0;
  for (int i = 0; i < 300; ++i) {
    // Pull hard, then brake hard, swerving.
    const float pull = i < 150 ? 27000.0f : -40000.0f;
    h.truck->GetComponent<RigidBody>()->AddForce(h.truck->transform().forward() * pull);
    // The swerve changes sides every 25 steps, half a second, so the joint is loaded sideways
    // during both the pull and the braking.
    h.truck->GetComponent<RigidBody>()->AddTorque(Vec3(0, i % 50 < 25 ? 15000.0f : -15000.0f, 0));
    Steps(h.w, 1);
    const Vec3 gap = h.truck->transform().TransformPoint(kingpin) - h.AnchorOnTrailer();
    // Keeps the largest gap of all 300 steps, as a joint that opens under load and closes again
    // would pass a check made only at the end.
    worst = std::max(worst, glm::length(gap));
  }
  EXPECT_LT(worst, 0.01f);
  // The two bodies overlap at the hitch but never collide.
  EXPECT_EQ(log->count("CollisionEnter Trailer"), 0);
}

}  // namespace
}  // namespace haul::testing
