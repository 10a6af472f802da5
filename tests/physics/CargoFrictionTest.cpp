#include <gtest/gtest.h>

#include "physics/PhysicsScene.h"

namespace haul::testing {
namespace {

// A bed that speeds up steadily, moved by its transform.
class Mover : public BehaviourOf<Mover> {
 public:
  float acceleration = 0;  // m/s²
  float speed = 0;
  void FixedUpdate() override {
    const float dt = engine().time().deltaTime;
    speed += acceleration * dt;
    transform().localPosition.z += speed * dt;
  }
};

// Slide of a cargo box over a bed accelerating at `a` for `seconds`.
float CargoSlide(float a, float seconds) {
  TestWorld w;
  SceneObject* bed = AddBox(w, "Bed", Vec3(0, 1, 0), Vec3(2.5f, 0.2f, 12), 1);
  bed->GetComponent<RigidBody>()->isKinematic = true;
  SceneObject* cargo = AddBox(w, "Cargo", Vec3(0, 1.1f + 0.6f, 0), Vec3(1.2f), 400);
  Steps(w, 50);  // settle
  const float start = cargo->transform().position().z - bed->transform().position().z;
  bed->AddComponent<Mover>()->acceleration = a;
  Steps(w, int(seconds / 0.02f + 0.5f));
  return std::abs(cargo->transform().position().z - bed->transform().position().z - start);
}

TEST(CargoFrictionTest, HoldsOnABedAtOnePointEightAndSlidesAtSeven) {
  // Friction 0.6 on both surfaces averages to 0.6: 5.9 m/s² of grip.
  EXPECT_LT(CargoSlide(1.8f, 8), 0.02f);
  EXPECT_GT(CargoSlide(7.0f, 2), 0.5f);
}

TEST(CargoFrictionTest, SurfacesCombineByTheirAverage) {
  // 0.9 on ice of 0.1 averages to 0.5 (a product would give 0.09): a 20° slope (tan = 0.36) holds.
  TestWorld w;
  SceneObject* slope = AddBox(w, "Slope", Vec3(0, 0, 0), Vec3(20, 1, 20), 0);
  slope->transform().localRotation = glm::angleAxis(glm::radians(20.0f), Vec3(1, 0, 0));
  slope->GetComponent<BoxCollider>()->friction = 0.1f;
  SceneObject* box = AddBox(w, "Box", slope->transform().TransformPoint(Vec3(0, 1.0f, 0)), Vec3(1), 10);
  box->transform().localRotation = slope->transform().localRotation;
  box->GetComponent<BoxCollider>()->friction = 0.9f;
  Steps(w, 25);
  const Vec3 settled = box->transform().position();
  Steps(w, 100);
  EXPECT_LT(glm::length(box->transform().position() - settled), 0.02f);
}

}  // namespace
}  // namespace haul::testing
