// Physics steps per second on a level-sized world: a truck and its trailer on wheels, cargo,
// a hundred fixed boxes, kinematic traffic and triggers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "haul/core/Engine.h"
#include "haul/physics/BoxCollider.h"
#include "haul/physics/ConfigurableJoint.h"
#include "haul/physics/PhysicsWorld.h"
#include "haul/physics/RigidBody.h"
#include "haul/physics/WheelCollider.h"
#include "haul/prefs/PreferenceStore.h"
#include "haul/scene/PlatformComponents.h"
#include "haul/scene/SceneLoader.h"

namespace {

using namespace haul;

// Drives a kinematic car round a loop.
class Lap : public BehaviourOf<Lap> {
 public:
  float phase = 0;
  void FixedUpdate() override {
    // A full turn takes about 628 steps (2 pi / 0.01); at radius 40 the car moves 0.4 units a
    // step.
    phase += 0.01f;
    transform().localPosition = Vec3(std::cos(phase) * 40, 0.75f, std::sin(phase) * 40);
    // Minus phase keeps the box's z axis, its long side, along the path: at phase 0 the car is at
    // x 40 and heads towards +z.
    transform().localRotation = glm::angleAxis(-phase, Vec3(0, 1, 0));
  }
};

// A mass of 0 adds no RigidBody, which leaves the box as fixed scenery.
SceneObject* Box(Engine& e, const char* name, Vec3 at, Vec3 size, float mass, SceneObject* parent = nullptr) {
  SceneObject* o = e.CreateObject(name, parent);
  o->transform().localPosition = at;
  if (mass > 0) o->AddComponent<RigidBody>()->mass = mass;
  o->AddComponent<BoxCollider>()->size = size;
  return o;
}

// Returns the front pair first, then the back pair, each from x -1.1 to 1.1; Level picks the
// steered wheels by that order.
std::vector<WheelCollider*> Wheels(Engine& e, SceneObject* body, float front, float back) {
  std::vector<WheelCollider*> out;
  for (float z : {front, back})
    for (float x : {-1.1f, 1.1f}) {
      SceneObject* o = e.CreateObject("Wheel", body);
      o->transform().localPosition = Vec3(x, -0.5f, z);
      auto* w = o->AddComponent<WheelCollider>();
      w->suspensionSpring = JointSpring{70000, 7000, 0.5f};
      w->mass = 50;
      out.push_back(w);
    }
  return out;
}

// Later members are built from earlier ones, so the declaration order matters. Destruction runs
// backwards: physics goes before the engine, and the engine before the loader and the preferences.
struct Level {
  Log log{false};
  Resources resources{"assets"};
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::Open(":memory:", log);
  ComponentRegistry registry;
  std::unique_ptr<SceneLoader> loader;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsWorld> physics;

  Level() {
    RegisterPlatformComponents(registry);
    loader = std::make_unique<SceneLoader>(registry, resources, log);
    engine = std::make_unique<Engine>(log, *prefs, resources, *loader);
    physics = std::make_unique<PhysicsWorld>(*engine);
    engine->AddSystem(physics.get());
    Engine& e = *engine;
    Box(e, "Ground", Vec3(0, -0.5f, 0), Vec3(400, 1, 400), 0);
    // Ten rows of ten, 12 apart and beyond the cars' loop: crate 37 is column 7, row 3, at x 24
    // and z 96.
    for (int i = 0; i < 100; ++i)
      Box(e, "Crate", Vec3(float(i % 10) * 12 - 60, 1, float(i / 10) * 12 + 60), Vec3(2, 2, 2), 0);
    SceneObject* truck = Box(e, "Truck", Vec3(0, 1.05f, 0), Vec3(2.4f, 1, 6), 3000);
    std::vector<WheelCollider*> drive = Wheels(e, truck, 2.2f, -2.2f);
    SceneObject* trailer = Box(e, "Trailer", Vec3(0, 1.05f, -9), Vec3(2.4f, 1, 10), 6000);
    Wheels(e, trailer, -3, -4.3f);
    auto* hitch = trailer->AddComponent<ConfigurableJoint>();
    // The middle of the trailer's front face, 5 ahead of its centre at z -9, so one unit behind
    // the truck's back at z -3.
    hitch->anchor = Vec3(0, 0, 5);
    hitch->connectedBody = truck->GetComponent<RigidBody>();
    // The cargo starts resting on the trailer: its underside is at 2.15 - 0.6 = 1.55, the
    // trailer's top at 1.05 + 0.5. No joint holds it.
    Box(e, "Cargo", Vec3(0, 2.15f, -9), Vec3(1.2f, 1.2f, 1.2f), 400);
    for (int i = 0; i < 4; ++i) {
      SceneObject* car = Box(e, "Car", Vec3(40, 0.75f, 0), Vec3(1.8f, 1.5f, 4), 1200);
      car->GetComponent<RigidBody>()->isKinematic = true;
      // 1.57 is about a quarter turn, so the four cars, created at one spot, spread evenly round
      // the loop from their first fixed update.
      car->AddComponent<Lap>()->phase = float(i) * 1.57f;
    }
    for (int i = 0; i < 3; ++i) {
      SceneObject* zone = Box(e, "Zone", Vec3(float(i) * 30 - 30, 1, 20), Vec3(6, 2, 6), 0);
      zone->GetComponent<BoxCollider>()->isTrigger = true;
    }
    for (auto* w : drive) w->motorTorque = 600;
    drive[0]->steerAngle = drive[1]->steerAngle = 8;
  }
};

void BM_PhysicsLevelStep(benchmark::State& state) {
  Level level;
  InputSnapshot input;
  for (int i = 0; i < 50; ++i) level.engine->RunFrame(0.02f, input);  // settle on the springs
  const std::int64_t before = level.physics->stepCount();
  for (auto _ : state) level.engine->RunFrame(0.02f, input);  // one fixed step a frame
  // Counts the steps taken since the settling frames, not the iterations, so the rate stays one of
  // physics steps.
  state.SetItemsProcessed(level.physics->stepCount() - before);
  state.counters["steps/s"] =
      benchmark::Counter(double(level.physics->stepCount() - before), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsLevelStep);

}  // namespace
