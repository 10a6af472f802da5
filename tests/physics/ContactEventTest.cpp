/*
 * Plays short scenes one physics step at a time and checks which collision and trigger callbacks
 * reach each of the two objects involved. An EventLog on an object turns its callbacks into
 * strings that name the other side, such as "CollisionEnter Ground", and the tests count those
 * strings. Enter and exit are expected once per touch, stay again and again in between. The
 * trigger tests share TriggerScene, which only builds the objects, so each test places or pushes
 * the truck before it steps.
 */
#include <gtest/gtest.h>

#include <utility>

#include "haul/physics/PhysicsWorld.h"
#include "physics/PhysicsScene.h"

namespace haul::testing {
namespace {

TEST(ContactEventTest, CollisionBeginStayEndOnBothSides) {
  TestWorld w;
  SceneObject* ground = AddGround(w);
  auto* groundLog = ground->AddComponent<EventLog>();
  // The box's underside starts at 0.6 - 0.5 = 0.1 m above the ground. At 2 m/s and rising it falls
  // a little over 0.04 m a step, so it lands in about the third step and leaves enough of the ten
  // for the five stays checked below.
  SceneObject* box = AddBox(w, "Crate", Vec3(0, 0.6f, 0), Vec3(1), 3);
  auto* boxLog = box->AddComponent<EventLog>();
  box->GetComponent<RigidBody>()->velocity = Vec3(0, -2, 0);
  Steps(w, 10);
  ASSERT_EQ(boxLog->count("CollisionEnter Ground"), 1);
  ASSERT_EQ(groundLog->count("CollisionEnter Crate"), 1);
  // A reference into the log's vector, good only until another enter is recorded, so nothing uses
  // it after the second Steps call.
  const Collision& hit = boxLog->enters[0];
  EXPECT_EQ(hit.object, ground);
  EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_FALSE(hit.contacts.empty());
  for (const ContactPoint& c : hit.contacts) {
    EXPECT_NEAR(c.normal.y, 1, 1e-3f);  // from the ground towards the box
    EXPECT_NEAR(c.point.y, 0, 0.03f);
    EXPECT_EQ(c.thisCollider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(c.otherCollider, ground->GetComponent<BoxCollider>());
  }
  // The speed of approach, box against ground, from before the contact stopped the box: it set out
  // at -2 and gravity only added to that. Read after the contact was solved it would be near 0.
  EXPECT_LT(hit.relativeVelocity.y, -1.5f);
  // The same contact as the ground gets it, with the normal turned round to point from the box
  // towards the ground.
  EXPECT_NEAR(groundLog->enters[0].contacts[0].normal.y, -1, 1e-3f);
  EXPECT_GE(boxLog->count("CollisionStay Ground"), 5);
  // Thrown up and away, the touch ends once.
  box->GetComponent<RigidBody>()->velocity = Vec3(0, 8, 0);
  // In 0.2 s at 8 m/s the box climbs about 1.4 m, so it can't fall back and touch a second time
  // within these steps.
  Steps(w, 10);
  EXPECT_EQ(boxLog->count("CollisionExit Ground"), 1);
  EXPECT_EQ(groundLog->count("CollisionExit Crate"), 1);
}

TEST(ContactEventTest, DestroyedBodyEndsItsCollisions) {
  TestWorld w;
  SceneObject* ground = AddGround(w);
  auto* groundLog = ground->AddComponent<EventLog>();
  SceneObject* box = AddBox(w, "Crate", Vec3(0, 0.5f, 0), Vec3(1), 3);
  Steps(w, 3);
  ASSERT_EQ(groundLog->count("CollisionEnter Crate"), 1);
  // No step runs between this call and the next check, so the exit has to be delivered while
  // Destroy itself runs. The check after three more steps makes sure that the stepping does not
  // report the same end again.
  w.engine().Destroy(box);
  EXPECT_EQ(groundLog->count("CollisionExit Crate"), 1);
  Steps(w, 3);
  EXPECT_EQ(groundLog->count("CollisionExit Crate"), 1);
}

TEST(ContactEventTest, ChildColliderReportsToItsObjectAndToItsBody) {
  TestWorld w;
  AddGround(w);
  SceneObject* cart = w.engine().CreateObject("Cart");
  cart->transform().localPosition = Vec3(0, 0.55f, 0);
  cart->AddComponent<RigidBody>();
  auto* bodyLog = cart->AddComponent<EventLog>();
  // With mass 0 the foot gets a collider but no body of its own, so it acts as a part of the
  // cart's body. One touch must then reach both the collider's object and the body's object. The
  // foot's underside starts 0.55 - 0.5 = 0.05 m above the ground.
  SceneObject* foot = AddBox(w, "Foot", Vec3(0), Vec3(1), 0, cart);
  auto* footLog = foot->AddComponent<EventLog>();
  // A second log on the same object as footLog, so its silence can only come from being disabled.
  auto* disabled = foot->AddComponent<EventLog>();
  disabled->SetEnabled(false);
  Steps(w, 10);
  EXPECT_EQ(bodyLog->count("CollisionEnter Ground"), 1);
  EXPECT_EQ(footLog->count("CollisionEnter Ground"), 1);
  EXPECT_TRUE(disabled->calls.empty());
}

// A fixed trigger box that spans x = 4 to 6 and a 1 m truck at the origin, at the same height. The
// pointers refer to objects held by the engine in w, so they are of no use once a test has
// destroyed the object behind them.
struct TriggerScene {
  TestWorld w;
  SceneObject* goal;
  SceneObject* truck;
  EventLog* goalLog;
  EventLog* truckLog;
  TriggerScene() {
    goal = AddBox(w, "Goal", Vec3(5, 1, 0), Vec3(2, 2, 2), 0);
    goal->GetComponent<BoxCollider>()->isTrigger = true;
    goalLog = goal->AddComponent<EventLog>();
    truck = AddBox(w, "Truck", Vec3(0, 1, 0), Vec3(1), 1);
    // There is no ground here. With gravity the truck would drop about 12 m in the 80 steps of the
    // drive and miss the goal.
    truck->GetComponent<RigidBody>()->useGravity = false;
    truckLog = truck->AddComponent<EventLog>();
  }
};

TEST(ContactEventTest, TriggerEntersOnceStaysEveryStepAndExitsOnLeaving) {
  TriggerScene s;
  s.truck->GetComponent<RigidBody>()->velocity = Vec3(5, 0, 0);
  // 80 steps of 0.1 m take the truck's centre to x = 8, well past 6.5 where the overlap ends.
  Steps(s.w, 80);  // passes the goal and leaves it
  EXPECT_EQ(s.goalLog->count("TriggerEnter Truck"), 1);
  EXPECT_EQ(s.truckLog->count("TriggerEnter Goal"), 1);
  EXPECT_EQ(s.goalLog->count("TriggerExit Truck"), 1);
  EXPECT_EQ(s.truckLog->count("TriggerExit Goal"), 1);
  // Overlapping from x = 3.5 to 6.5 (plus the touch distance): 3 m at 0.1 m a step.
  const int stays = s.goalLog->count("TriggerStay Truck");
  EXPECT_GE(stays, 28);
  EXPECT_LE(stays, 32);
  EXPECT_EQ(s.goalLog->count("CollisionEnter Truck"), 0);
  // The trigger pushed nothing.
  EXPECT_NEAR(s.truck->GetComponent<RigidBody>()->velocity.x, 5, 1e-4f);
}

TEST(ContactEventTest, TriggerExitsWhenTheOtherSideIsDestroyedOrDeactivated) {
  TriggerScene s;
  s.truck->transform().localPosition = Vec3(5, 1, 0);
  Steps(s.w, 3);
  ASSERT_EQ(s.goalLog->count("TriggerEnter Truck"), 1);
  s.truck->SetActive(false);
  // After SetActive the exit is looked for one step later; after Destroy, further down, it is
  // expected with no step at all.
  Steps(s.w, 1);
  EXPECT_EQ(s.goalLog->count("TriggerExit Truck"), 1);
  s.truck->SetActive(true);
  Steps(s.w, 1);
  // Coming back counts as a new overlap, hence a second enter.
  EXPECT_EQ(s.goalLog->count("TriggerEnter Truck"), 2);
  // Destroyed between steps, and destroyed during a step's FixedUpdate.
  s.w.engine().Destroy(s.truck);
  EXPECT_EQ(s.goalLog->count("TriggerExit Truck"), 2);
  SceneObject* car = AddBox(s.w, "Car", Vec3(5, 1, 0), Vec3(1), 0);
  Steps(s.w, 2);
  EXPECT_EQ(s.goalLog->count("TriggerEnter Car"), 0);  // two fixed colliders meet without events
  // The car gains a body while it already lies inside the goal, and that alone must start the
  // overlap, without any movement.
  car->AddComponent<RigidBody>()->useGravity = false;
  Steps(s.w, 2);
  EXPECT_EQ(s.goalLog->count("TriggerEnter Car"), 1);
  struct Destroyer : BehaviourOf<Destroyer> {
    SceneObject* victim = nullptr;
    // The exchange empties victim before Destroy runs, so the car is destroyed in the first step
    // only; the second step passes null.
    void FixedUpdate() override { engine().Destroy(std::exchange(victim, nullptr)); }
  };
  s.goal->AddComponent<Destroyer>()->victim = car;
  Steps(s.w, 2);
  EXPECT_EQ(s.goalLog->count("TriggerExit Car"), 1);
  EXPECT_EQ(s.w.engine().FindObject("Car"), nullptr);
}

TEST(ContactEventTest, DestroyingTheTriggerMidOverlapEndsItForTheOtherSide) {
  TriggerScene s;
  s.truck->transform().localPosition = Vec3(5, 1, 0);
  Steps(s.w, 2);
  struct SelfDestruct : BehaviourOf<SelfDestruct> {
    // The goal removes itself from inside its own callback, while the step is still handing out
    // events for the very pair it belongs to.
    void OnTriggerStay(const Collider&) override { engine().Destroy(&object()); }
  };
  // Added after two steps, when the enter has already gone out, so the next steps bring the stay
  // that sets it off.
  s.goal->AddComponent<SelfDestruct>();
  Steps(s.w, 2);
  EXPECT_EQ(s.truckLog->count("TriggerExit Goal"), 1);
  EXPECT_EQ(s.w.engine().FindObject("Goal"), nullptr);
  // The end was reported during the steps above; two more must not repeat it.
  Steps(s.w, 2);
  EXPECT_EQ(s.truckLog->count("TriggerExit Goal"), 1);
}

}  // namespace
}  // namespace haul::testing
