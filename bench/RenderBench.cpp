// What a drawn frame costs: a level-sized yard of about 300 built-in meshes under a sun with
// shadows, 15 screen pictures and a GUI pass with a few buttons, in a real 1280x720 window.
// The frame goes all the way to the window (Swap), so a software GL's work is counted.
//
//   LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 1280x720x24' build/release/bench/haul_bench
//       --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/ComponentCatalog.h"
#include "app/Game.h"
#include "haul/core/Engine.h"
#include "haul/core/Transform.h"
#include "haul/prefs/PreferenceStore.h"
#include "haul/render/Camera.h"
#include "haul/render/Environment.h"
#include "haul/render/Light.h"
#include "haul/render/MeshRenderer.h"
#include "haul/render/Renderer.h"
#include "haul/render/ScreenPicture.h"
#include "haul/render/ScreenText.h"
#include "haul/render/Window.h"
#include "haul/scene/ComponentRegistry.h"
#include "haul/scene/SceneLoader.h"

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

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void BM_RenderYard(benchmark::State& state) {
  if (!HasDisplay()) {
    state.SkipWithError("no display: run under xvfb-run -a -s '-screen 0 1280x720x24'");
    return;
  }
  Log log(false);
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::Open(":memory:", log);
  Resources resources(Game::FindAssets(""));
  ComponentRegistry registry;
  RegisterAllComponents(registry);
  SceneLoader loader(registry, resources, log);
  Engine engine(log, *prefs, resources, loader);

  std::string error;
  WindowSettings settings;
  settings.vsync = false;
  std::unique_ptr<Window> window = Window::Open(settings, log, error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  std::unique_ptr<Renderer> renderer = Renderer::Create(engine, *window, log, error);
  if (!renderer) {
    state.SkipWithError(("no renderer: " + error).c_str());
    return;
  }
  engine.AddSystem(renderer.get());
  BuildYard(engine, state.range(0) != 0);
  InputSnapshot input;
  input.screenWidth = window->drawableWidth();
  input.screenHeight = window->drawableHeight();
  for (int i = 0; i < 10; ++i) {  // rasterise the pictures and warm the shader caches first
    engine.RunFrame(1.0f / 60.0f, input);
    window->Swap();
  }
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    engine.RunFrame(1.0f / 60.0f, input);
    window->Swap();
  }
  // Every thread's time, the GL's rasteriser threads included: less swayed by other load
  // on the machine than the wall clock.
  state.counters["cpuMsPerFrame"] =
      (ProcessCpuSeconds() - cpuBefore) * 1000.0 /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = renderer->stats().drawCalls;
  state.SetLabel(window->rendererName());
  renderer.reset();  // before the window and its context
}
BENCHMARK(BM_RenderYard)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
