#include <gtest/gtest.h>

#include "haul/physics/CapsuleCollider.h"
#include "haul/physics/CylinderCollider.h"
#include "haul/physics/Physics.h"
#include "haul/physics/PhysicsWorld.h"
#include "haul/physics/WheelCollider.h"
#include "physics/PhysicsScene.h"

namespace haul::testing {
namespace {

TEST(RaycastTest, ReportsPointNormalDistanceAndColliderSkippingTriggersUnlessAsked) {
  TestWorld w;
  SceneObject* wall = AddBox(w, "Wall", Vec3(10, 0, 0), Vec3(2, 4, 4), 0);
  SceneObject* zone = AddBox(w, "Zone", Vec3(5, 0, 0), Vec3(2, 4, 4), 0);
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  SceneObject* cart = w.engine().CreateObject("Cart");
  cart->transform().localPosition = Vec3(0, 0, 10);
  cart->AddComponent<RigidBody>()->useGravity = false;
  SceneObject* part = AddBox(w, "Part", Vec3(0, 0, -1), Vec3(1), 0, cart);

  EXPECT_EQ(PhysicsWorld::Find(w.engine()), &w.physics());  // the engine knows its world before any step
  Steps(w, 1);
  ASSERT_EQ(PhysicsWorld::Find(w.engine()), &w.physics());

  struct Case {
    Vec3 origin, direction;
    float maxDistance;
    bool triggers;
    SceneObject* expected;
    float distance;
    Vec3 normal;
  };
  const Case cases[] = {
      {Vec3(0, 0, 0), Vec3(1, 0, 0), 100, false, wall, 9, Vec3(-1, 0, 0)},
      {Vec3(0, 0, 0), Vec3(2, 0, 0), 100, true, zone, 4, Vec3(-1, 0, 0)},
      {Vec3(0, 0, 0), Vec3(1, 0, 0), 8, false, nullptr, 0, Vec3(0)},
      {Vec3(20, 0, 0), Vec3(-1, 0, 0), 100, false, wall, 9, Vec3(1, 0, 0)},
      {Vec3(0, 5, 9), Vec3(0, -1, 0), 100, false, part, 4.5f, Vec3(0, 1, 0)},
      {Vec3(0, 0, 0), Vec3(0, 0, 0), 100, false, nullptr, 0, Vec3(0)},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool any = Physics::Raycast(w.engine(), c.origin, c.direction, c.maxDistance, hit, c.triggers);
    ASSERT_EQ(any, c.expected != nullptr) << c.origin.x << " " << c.direction.x;
    if (!any) continue;
    EXPECT_EQ(&hit.collider->object(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-3f);
    EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0, 1e-3f);
    EXPECT_EQ(hit.rigidbody, c.expected == part ? cart->GetComponent<RigidBody>() : nullptr);
  }
}

// A layer mask lets a ray pass the colliders on other layers, each part of a body on its own:
// a chase camera sees through its own car and stops at the wall behind it.
TEST(RaycastTest, ALayerMaskSkipsCollidersOnOtherLayersPartByPart) {
  TestWorld w;
  SceneObject* wall = AddBox(w, "Wall", Vec3(10, 0, 0), Vec3(2, 4, 4), 0);
  SceneObject* car = w.engine().CreateObject("Car");
  car->AddComponent<RigidBody>()->useGravity = false;
  SceneObject* body = AddBox(w, "Body", Vec3(3, 0, 0), Vec3(1), 0, car);
  SceneObject* bumper = AddBox(w, "Bumper", Vec3(5, 0, 0), Vec3(1), 0, car);
  body->SetLayer(8);
  Steps(w, 1);

  const auto first = [&](std::uint32_t mask) -> SceneObject* {
    RaycastHit hit;
    if (!Physics::Raycast(w.engine(), Vec3(0), Vec3(1, 0, 0), 100, hit, false, mask)) return nullptr;
    return &hit.collider->object();
  };
  EXPECT_EQ(first(Physics::kAllLayers), body);
  EXPECT_EQ(first(~(1u << 8)), bumper) << "the body's layer left out, its other part still stops the ray";
  EXPECT_EQ(first(1u << 8), body);
  wall->SetLayer(2);
  bumper->SetLayer(8);
  EXPECT_EQ(first(~(1u << 8)), wall);
  EXPECT_EQ(first(0), nullptr) << "no layer at all";
  body->SetLayer(40);
  EXPECT_EQ(body->layer(), 0) << "there are 32 layers";
}

// The world keeps its records between steps and takes up every change of the scene that
// decides what it holds: a ray sees a collider come and go as it is switched, its object
// activated, made, copied, turned into a trigger or destroyed, with steps between.
TEST(RaycastTest, SeesEveryChangeOfWhatTheSceneHolds) {
  TestWorld w;
  SceneObject* wall = AddBox(w, "Wall", Vec3(10, 0, 0), Vec3(2, 4, 4), 0);
  BoxCollider& box = *wall->GetComponent<BoxCollider>();
  const auto hits = [&]() -> std::string {
    Steps(w, 2);
    RaycastHit hit;
    if (!Physics::Raycast(w.engine(), Vec3(0), Vec3(1, 0, 0), 100, hit)) return "nothing";
    return hit.collider->object().name();
  };
  EXPECT_EQ(hits(), "Wall");
  box.SetEnabled(false);
  EXPECT_EQ(hits(), "nothing");
  box.SetEnabled(true);
  EXPECT_EQ(hits(), "Wall");
  wall->SetActive(false);
  EXPECT_EQ(hits(), "nothing");
  wall->SetActive(true);
  EXPECT_EQ(hits(), "Wall");
  box.isTrigger = true;
  EXPECT_EQ(hits(), "nothing");
  box.isTrigger = false;
  SceneObject* nearer = AddBox(w, "Nearer", Vec3(5, 0, 0), Vec3(2, 4, 4), 0);
  EXPECT_EQ(hits(), "Nearer");
  w.engine().Destroy(nearer);
  EXPECT_EQ(hits(), "Wall");
  SceneObject* holder = w.engine().CreateObject("Holder");
  holder->SetActive(false);
  w.engine().Instantiate(*wall, Vec3(3, 0, 0), Quat(1, 0, 0, 0), holder);
  EXPECT_EQ(hits(), "Wall") << "a copy under an inactive object";
  holder->SetActive(true);
  EXPECT_EQ(hits(), "Wall(Clone)");
  w.engine().Destroy(holder);
  EXPECT_EQ(hits(), "Wall");
  SceneObject* late = w.engine().CreateObject("Late");
  late->transform().localPosition = Vec3(2, 0, 0);
  EXPECT_EQ(hits(), "Wall");
  late->AddComponent<BoxCollider>()->size = Vec3(1);
  EXPECT_EQ(hits(), "Late") << "a collider added to an object already there";
}

// The same ray asked again between steps gets the answer it got, and a new one as soon as
// the world changed: stepped with the wall moved, or the wall destroyed with no step at all.
TEST(RaycastTest, ARayAskedAgainSeesTheWorldAsOfItsLastChange) {
  TestWorld w;
  SceneObject* wall = AddBox(w, "Wall", Vec3(10, 0, 0), Vec3(2, 4, 4), 0);
  AddBox(w, "Far", Vec3(30, 0, 0), Vec3(2, 4, 4), 0);
  Steps(w, 1);
  const auto distance = [&]() -> float {
    RaycastHit hit;
    return Physics::Raycast(w.engine(), Vec3(0), Vec3(1, 0, 0), 100, hit) ? hit.distance : -1;
  };
  EXPECT_NEAR(distance(), 9, 1e-3f);
  wall->transform().localPosition = Vec3(6, 0, 0);
  EXPECT_NEAR(distance(), 9, 1e-3f) << "the world as of the last step";
  Steps(w, 1);
  EXPECT_NEAR(distance(), 5, 1e-3f);
  EXPECT_NEAR(distance(), 5, 1e-3f);
  w.engine().Destroy(wall);
  EXPECT_NEAR(distance(), 29, 1e-3f) << "gone at once, step or not";
}

// A body's own parts look for the ground past the body: a wheel's ray skips its truck.
TEST(RaycastTest, ARayPastABodySkipsItsCollidersOnly) {
  TestWorld w;
  AddBox(w, "Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), 0);
  SceneObject* cart = AddBox(w, "Cart", Vec3(0, 2, 0), Vec3(2, 1, 2), 10);
  cart->GetComponent<RigidBody>()->useGravity = false;
  AddBox(w, "Load", Vec3(0, 1, 0), Vec3(1), 0, cart);
  SceneObject* axle = w.engine().CreateObject("Axle", cart);
  auto* wheel = axle->AddComponent<WheelCollider>();
  EXPECT_EQ(wheel->attachedRigidbody(), nullptr) << "no step has seen it";
  Steps(w, 1);
  const RigidBody* body = cart->GetComponent<RigidBody>();
  EXPECT_EQ(wheel->attachedRigidbody(), body);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(w.engine(), Vec3(0, 10, 0), Vec3(0, -1, 0), 20, hit));
  EXPECT_EQ(hit.collider->object().name(), "Load");
  ASSERT_TRUE(Physics::RaycastPast(w.engine(), body, Vec3(0, 10, 0), Vec3(0, -1, 0), 20, hit));
  EXPECT_EQ(hit.collider->object().name(), "Floor");
  EXPECT_NEAR(hit.distance, 10, 1e-3f);
  ASSERT_TRUE(Physics::RaycastPast(w.engine(), nullptr, Vec3(0, 10, 0), Vec3(0, -1, 0), 20, hit));
  EXPECT_EQ(hit.collider->object().name(), "Load") << "past no body at all";
}

TEST(RaycastTest, DebugLinesShowCollidersAndWheelRays) {
  TestWorld w;
  AddBox(w, "Wall", Vec3(10, 0, 0), Vec3(2, 4, 4), 0);
  SceneObject* cart = AddBox(w, "Cart", Vec3(0, 3, 0), Vec3(1), 1);
  cart->GetComponent<RigidBody>()->isKinematic = true;
  SceneObject* wheel = w.engine().CreateObject("Wheel", cart);
  wheel->AddComponent<WheelCollider>()->suspensionDistance = 0.5f;
  Steps(w, 1);
  const auto lines = w.physics().DebugLines();
  EXPECT_GE(lines.size(), 24u);  // two boxes of twelve edges, and the ray
  bool ray = false;
  for (const auto& l : lines)
    ray = ray || (glm::length(l.from - Vec3(0, 3, 0)) < 1e-4f && glm::length(l.to - Vec3(0, 2, 0)) < 1e-4f);
  EXPECT_TRUE(ray);
}

}  // namespace
}  // namespace haul::testing

namespace haul::testing {
namespace {

// Posts, poles and barrels are cylinders and capsules scaled thin and tall (or flat): their
// round section follows the two scales across the axis and their length the one along it.
TEST(RaycastTest, ScaledCylindersAndCapsulesKeepTheirProportions) {
  struct Case {
    const char* what;
    bool capsule;
    ColliderAxis axis;
    Vec3 scale;
    Vec3 origin, direction;
    float distance;  // to the surface; 0: the ray misses
  };
  const Case cases[] = {
      // A 7 m lamp post 0.16 m thick: hit 0.08 m from its axis, and a ray 0.5 m off misses.
      {"post from the side", false, ColliderAxis::Y, Vec3(0.16f, 3.5f, 0.16f), Vec3(5, 1, 0), Vec3(-1, 0, 0),
       4.92f},
      {"post, half a metre off", false, ColliderAxis::Y, Vec3(0.16f, 3.5f, 0.16f), Vec3(5, 1, 0.5f),
       Vec3(-1, 0, 0), 0},
      {"post from above", false, ColliderAxis::Y, Vec3(0.16f, 3.5f, 0.16f), Vec3(0, 10, 0), Vec3(0, -1, 0),
       6.5f},
      {"flat drum along x", false, ColliderAxis::X, Vec3(0.2f, 2, 1), Vec3(0, 10, 0), Vec3(0, -1, 0), 9},
      {"thin capsule", true, ColliderAxis::Y, Vec3(0.2f, 3, 0.2f), Vec3(5, 0, 0), Vec3(-1, 0, 0), 4.9f},
      {"thin capsule, from above", true, ColliderAxis::Y, Vec3(0.2f, 3, 0.2f), Vec3(0, 10, 0), Vec3(0, -1, 0),
       7},
  };
  for (const Case& c : cases) {
    TestWorld w;
    SceneObject* o = w.engine().CreateObject("Post");
    o->transform().localScale = c.scale;
    if (c.capsule) {
      auto* k = o->AddComponent<CapsuleCollider>();
      k->direction = c.axis;
    } else {
      auto* k = o->AddComponent<CylinderCollider>();
      k->direction = c.axis;
    }
    Steps(w, 1);
    RaycastHit hit;
    const bool any = Physics::Raycast(w.engine(), c.origin, c.direction, 100, hit, false);
    ASSERT_EQ(any, c.distance > 0) << c.what;
    if (any) {
      EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.what;
    }
  }
}

}  // namespace
}  // namespace haul::testing
