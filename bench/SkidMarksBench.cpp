// What a car's skid marks cost a drawn frame: four wheels skidding for 10 s lay one "Mark"
// object per wheel per physics step, each with a small strip of its own in the car kit's
// unlit see-through material, and each goes after 5 s (destroyAfter), so 1000 are on the
// ground at once; the 2000 case keeps them 10 s, twice the load. Over a lit ground with
// shadows, in a real 1280x720 window. The marks are drawn each on its own, or batched; with
// churn, every physics step lays four new marks and the oldest four go, so the batch changes
// every frame. The figures to compare are the frame's time with the marks against the same
// frame without them:
//   drawMs      the renderer's passes and the swap, wall clock (a software GL draws in the swap)
//   drawCpuMs   the renderer's passes on the game's thread
//   frameCpuMs  the whole frame on the game's thread, the engine's passes over the marks included
//   updatesPerFrame, rebuildsPerFrame  batches written to, in part or whole, and built whole
//
//   LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 1280x720x24' build/release/bench/haul_bench
//       --benchmark_filter=SkidMarks
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "WindowedEngine.h"
#include "haul/core/Engine.h"
#include "haul/core/Transform.h"
#include "haul/render/Camera.h"
#include "haul/render/Environment.h"
#include "haul/render/Light.h"
#include "haul/render/MeshRenderer.h"
#include "haul/render/RuntimeMesh.h"
#include "util/destroyAfter.h"

namespace {

using namespace haul;

constexpr int kWheels = 4;
constexpr float kStep = 0.02f;  // seconds, the physics step
constexpr float kRadius = 14;   // metres: the drift circle the car's centre follows
constexpr float kSpeed = 9;     // metres per second

// Lays the marks of a car drifting round a circle, four wheels at its corners, as the car
// kit's skid behaviour does: each new mark joins the wheel's last edge to the next.
class Skidder : public BehaviourOf<Skidder> {
 public:
  static void Fields(FieldTable<Skidder>&) {}
  bool laying = false;  // one set of marks every physics step

  void FixedUpdate() override {
    if (laying) LayStep();
  }

  void LayStep() {
    const float angle = travelled_ / kRadius;
    const Vec3 centre(kRadius * std::cos(angle), 0, kRadius * std::sin(angle));
    // Heading along the circle, the tail stepping out by 25 degrees.
    const Vec3 ahead(-std::sin(angle + 0.45f), 0, std::cos(angle + 0.45f));
    const Vec3 right(ahead.z, 0, -ahead.x);
    const std::array<Vec2, kWheels> corners = {Vec2(-0.8f, 1.3f), Vec2(0.8f, 1.3f), Vec2(-0.8f, -1.3f),
                                               Vec2(0.8f, -1.3f)};
    for (int w = 0; w < kWheels; ++w) {
      const Vec3 p = centre + right * corners[w].x + ahead * corners[w].y + Vec3(0, 0.01f, 0);
      const Vec3 minus = p - right * 0.2f, plus = p + right * 0.2f;
      Edge& last = last_[w];
      SceneObject* o = engine().CreateObject("Mark");
      auto* mesh = o->AddComponent<RuntimeMesh>();
      mesh->material = material;
      mesh->SetVertices(last.started ? std::vector<Vec3>{last.plus, last.minus, minus, plus}
                                     : std::vector<Vec3>{plus, minus, minus, plus});
      mesh->SetTriangles({0, 1, 2, 2, 3, 0});
      mesh->SetUVs({Vec2(1, 0), Vec2(0, 0), Vec2(0, 1), Vec2(1, 1)});
      auto* end = o->AddComponent<destroyAfter>();
      end->destroyTime = life;
      end->timer = age;
      last = Edge{minus, plus, true};
    }
    travelled_ += kSpeed * kStep;
  }

  Material material;
  float life = 5;  // seconds a mark lives
  float age = 0;   // seconds a new set of marks has already lived (for laying the backlog)

 private:
  struct Edge {
    Vec3 minus{0}, plus{0};
    bool started = false;
  };
  std::array<Edge, kWheels> last_{};
  float travelled_ = 0;
};

void BuildTrack(Engine& e) {
  e.SetScene("bench", {});
  SceneObject* ground = e.CreateObject("Tarmac");
  ground->transform().localScale = Vec3(8, 1, 8);
  auto* r = ground->AddComponent<MeshRenderer>();
  r->mesh = PrimitiveShape::Plane;
  r->castShadows = false;
  r->material().color = Color{0.30f, 0.30f, 0.32f, 1};
  SceneObject* air = e.CreateObject("Air");
  air->AddComponent<Environment>();
  SceneObject* sun = e.CreateObject("Sun");
  sun->transform().localRotation = EulerDegrees(Vec3(50, -35, 0));
  sun->AddComponent<Light>()->shadows = true;
  // Cones round the circle, so the shadow map has something to draw.
  for (int i = 0; i < 24; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 24;
    SceneObject* cone = e.CreateObject("Cone");
    cone->transform().localPosition = Vec3((kRadius + 4) * std::cos(a), 0.4f, (kRadius + 4) * std::sin(a));
    cone->transform().localScale = Vec3(0.5f, 0.4f, 0.5f);
    auto* m = cone->AddComponent<MeshRenderer>();
    m->mesh = PrimitiveShape::Cylinder;
    m->material().color = Color{0.96f, 0.45f, 0.10f, 1};
  }
  SceneObject* eye = e.CreateObject("Eye");
  eye->transform().localPosition = Vec3(0, 22, -30);
  eye->transform().localRotation = EulerDegrees(Vec3(38, 0, 0));
  eye->AddComponent<Camera>()->fieldOfView = 60;
}

// range(0): 0 no marks, 1 marks each drawn alone, 2 marks batched. range(1): 1 churn.
// range(2): marks on the ground at once.
void BM_SkidMarks(benchmark::State& state) {
  if (!bench::HasDisplay()) {
    state.SkipWithError(bench::kNoDisplay);
    return;
  }
  bench::WindowedEngine w;
  if (!w.error().empty()) {
    state.SkipWithError(w.error().c_str());
    return;
  }
  const int marks = static_cast<int>(state.range(0));
  const bool churn = state.range(1) != 0;
  const auto count = static_cast<int>(state.range(2));
  w.renderer().SetMeshBatching(marks == 2);
  BuildTrack(w.engine());
  auto* skidder = w.engine().CreateObject("Car")->AddComponent<Skidder>();
  // The car kit's skid material.
  skidder->material.color = Color{0.06f, 0.06f, 0.07f, 0.55f};
  skidder->material.unlit = true;
  skidder->life = static_cast<float>(count / kWheels) * kStep;
  if (marks > 0) {
    // The backlog: the oldest marks first, each set a step younger than the one before.
    for (int i = 0; i < count / kWheels; ++i) {
      skidder->age = skidder->life - kStep * static_cast<float>(i + 1);
      skidder->LayStep();
    }
    skidder->age = 0;
    skidder->laying = churn;
  }
  if (!churn)
    for (const auto& o : w.engine().roots())
      if (auto* life = o->GetComponent<destroyAfter>()) life->SetEnabled(false);
  // Steps of exactly one physics step, so each frame lays one set and one set goes.
  for (int i = 0; i < 10; ++i) w.Frame(kStep);
  int live = 0;
  for (const auto& o : w.engine().roots()) live += o->name() == "Mark";
  long long updates = 0, rebuilds = 0;
  double frameCpu = 0;
  w.drawTimes().Reset();
  for (auto _ : state) {
    const double before = bench::ThreadCpuSeconds();
    w.Frame(kStep);
    frameCpu += bench::ThreadCpuSeconds() - before;
    updates += w.renderer().stats().batchUpdates;
    rebuilds += w.renderer().stats().batchRebuilds;
  }
  const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["frameCpuMs"] = frameCpu * 1000.0 / frames;
  state.counters["drawMs"] = w.drawTimes().wallSeconds * 1000.0 / frames;
  state.counters["drawCpuMs"] = w.drawTimes().cpuSeconds * 1000.0 / frames;
  state.counters["drawCalls"] = w.renderer().stats().drawCalls;
  state.counters["marks"] = live;
  state.counters["updatesPerFrame"] = static_cast<double>(updates) / frames;
  state.counters["rebuildsPerFrame"] = static_cast<double>(rebuilds) / frames;
  state.SetLabel(w.window().rendererName());
}
BENCHMARK(BM_SkidMarks)
    ->ArgNames({"marks", "churn", "live"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 1000})
    ->Args({2, 0, 1000})
    ->Args({1, 1, 1000})
    ->Args({2, 1, 1000})
    ->Args({1, 1, 2000})
    ->Args({2, 1, 2000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
