// What a drawn frame costs: a level-sized yard of about 300 built-in meshes under a sun with
// shadows, 15 screen pictures and a GUI pass with a few buttons, in a real 1280x720 window.
// The frame goes all the way to the window (Swap), so a software GL's work is counted.
//
//   LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 1280x720x24' build/release/bench/haul_bench
//       --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <algorithm>

#include "WindowedEngine.h"
#include "haul/core/Engine.h"
#include "haul/core/Transform.h"
#include "haul/render/Camera.h"
#include "haul/render/Environment.h"
#include "haul/render/Light.h"
#include "haul/render/MeshRenderer.h"
#include "haul/render/ScreenPicture.h"
#include "haul/render/ScreenText.h"

namespace {

using namespace haul;

// A pause menu's worth of GUI: a panel, a title and four buttons.
class BenchMenu : public BehaviourOf<BenchMenu> {
 public:
  void OnGUI() override {
    Gui& g = engine().gui();
    g.Box(Rect{440, 160, 400, 380}, "Paused");
    g.Label(Rect{470, 200, 340, 30}, "Practice yard");
    const char* names[] = {"Resume", "Restart", "Levels", "Quit"};
    for (int i = 0; i < 4; ++i) g.Button(Rect{490, 250 + 68.0f * static_cast<float>(i), 300, 56}, names[i]);
  }
  static void Fields(FieldTable<BenchMenu>&) {}
};

// Small deterministic numbers for placing things.
struct Scatter {
  unsigned state = 12345;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

SceneObject* Put(Engine& e, const char* name, Vec3 position, Vec3 euler = Vec3(0), Vec3 scale = Vec3(1)) {
  SceneObject* o = e.CreateObject(name);
  o->transform().localPosition = position;
  o->transform().localRotation = EulerDegrees(euler);
  o->transform().localScale = scale;
  return o;
}

void BuildYard(Engine& e, bool shadows) {
  e.SetScene("bench", {});
  auto* ground = Put(e, "Grass", Vec3(0), Vec3(0), Vec3(30, 1, 30))->AddComponent<MeshRenderer>();
  ground->mesh = PrimitiveShape::Plane;
  ground->castShadows = false;
  ground->material().color = Color{0.36f, 0.55f, 0.25f, 1};
  auto* env = Put(e, "Air", Vec3(0))->AddComponent<Environment>();
  env->fog = true;
  env->fogStart = 50;
  env->fogEnd = 320;
  auto* sun = Put(e, "Sun", Vec3(0), Vec3(48, -35, 0))->AddComponent<Light>();
  sun->shadows = shadows;
  Put(e, "Eye", Vec3(0, 4.5f, -14), Vec3(10, 0, 0))->AddComponent<Camera>();

  // 300 crates, barrels and balls over a 300 m square, a third of them in view.
  Scatter s;
  const PrimitiveShape shapes[] = {PrimitiveShape::Box, PrimitiveShape::Box, PrimitiveShape::Cylinder,
                                   PrimitiveShape::Sphere, PrimitiveShape::Capsule};
  for (int i = 0; i < 300; ++i) {
    const float size = 0.6f + 2.4f * s.Next();
    const Vec3 at(300 * s.Next() - 150, size / 2, 300 * s.Next() - 150);
    auto* r = Put(e, "Thing", at, Vec3(0, 360 * s.Next(), 0), Vec3(size))->AddComponent<MeshRenderer>();
    r->mesh = shapes[i % 5];
    r->material().color = Color{0.3f + 0.6f * s.Next(), 0.3f + 0.5f * s.Next(), 0.2f + 0.4f * s.Next(), 1};
  }

  // The driving screen's pictures, and a few more, as a level shows them.
  const char* pictures[] = {"SteeringWheel", "LeverForward", "PedalGas",   "PedalBrake", "ButtonPause",
                            "ButtonCamera",  "TimerBack",    "ButtonMenu", "ButtonNext", "ButtonRestart",
                            "Stars_0",       "Stars_1",      "Stars_2",    "Stars_3",    "LeverReverse"};
  for (int i = 0; i < 15; ++i) {
    auto* p = Put(e, "Picture", Vec3(0))->AddComponent<ScreenPicture>();
    p->texture = e.resources().LoadPicture(pictures[i]);
    p->pixelInset = Rect{20 + 82.0f * static_cast<float>(i), 20, 76, 76};
    p->depth = 1;
  }
  auto* label = Put(e, "Clock", Vec3(0))->AddComponent<ScreenText>();
  label->text = "90";
  label->anchor = Vec2(0.5f, 1);
  label->pixelOffset = Vec2(0, -55);
  label->fontSize = 40;
  label->alignment = TextAlignment::Center;
  label->verticalAlignment = TextVerticalAlignment::Middle;
  Put(e, "Menu", Vec3(0))->AddComponent<BenchMenu>();
}

void BM_RenderYard(benchmark::State& state) {
  if (!bench::HasDisplay()) {
    state.SkipWithError(bench::kNoDisplay);
    return;
  }
  bench::WindowedEngine w;
  if (!w.error().empty()) {
    state.SkipWithError(w.error().c_str());
    return;
  }
  BuildYard(w.engine(), state.range(0) != 0);
  for (int i = 0; i < 10; ++i) w.Frame();  // rasterise the pictures and warm the shader caches first
  const double cpuBefore = bench::ProcessCpuSeconds();
  for (auto _ : state) w.Frame();
  state.counters["cpuMsPerFrame"] =
      (bench::ProcessCpuSeconds() - cpuBefore) * 1000.0 /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = w.renderer().stats().drawCalls;
  state.SetLabel(w.window().rendererName());
}
BENCHMARK(BM_RenderYard)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
