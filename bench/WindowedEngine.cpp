/*
 * Builds an engine that draws into a real window and measures how long the drawing takes. The
 * constructor makes each part before the parts that take a reference to it, and stops at the first
 * failure of window or renderer with the reason in error_, so error() has to be checked before
 * Frame. Frame runs the engine and then swaps; two stopwatch systems around the renderer and the
 * timing of the swap all add to times_.
 */
#include "WindowedEngine.h"

#include <sys/resource.h>

#include <cstdlib>
#include <ctime>

#include "app/ComponentCatalog.h"
#include "app/Game.h"

namespace haul::bench {

WindowedEngine::WindowedEngine() {
  prefs_ = PreferenceStore::Open(":memory:", log_);
  resources_ = std::make_unique<Resources>(Game::FindAssets(""));
  RegisterAllComponents(registry_);
  loader_ = std::make_unique<SceneLoader>(registry_, *resources_, log_);
  engine_ = std::make_unique<Engine>(log_, *prefs_, *resources_, *loader_);
  WindowSettings settings;
  settings.vsync = false;
  std::string error;
  window_ = Window::Open(settings, log_, error);
  if (!window_) {
    error_ = "no window: " + error;
    return;
  }
  renderer_ = Renderer::Create(*engine_, *window_, log_, error);
  if (!renderer_) {
    error_ = "no renderer: " + error;
    return;
  }
  after_.partner_ = &before_;
  // The order matters: the first stopwatch notes its clocks, the renderer draws, and the second
  // adds the difference.
  engine_->AddSystem(&before_);
  engine_->AddSystem(renderer_.get());
  engine_->AddSystem(&after_);
  input_.screenWidth = window_->drawableWidth();
  input_.screenHeight = window_->drawableHeight();
}

WindowedEngine::~WindowedEngine() {
  // The stopwatches are members declared after engine_, so they are destroyed before it; the
  // engine must let go of its pointers to them first.
  engine_->RemoveSystem(&before_);
  engine_->RemoveSystem(&after_);
  engine_->SetScene("", {});  // the scene's objects before the renderer that tracks them
  renderer_.reset();          // before the window and its context
}

void WindowedEngine::Frame(float seconds) {
  engine_->RunFrame(seconds, input_);
  const double before = WallSeconds();
  window_->Swap();
  times_.wallSeconds += WallSeconds() - before;
}

void WindowedEngine::Stopwatch::Tick() {
  if (start_) {
    wall_ = WallSeconds();
    cpu_ = ThreadCpuSeconds();
    return;
  }
  // Adds rather than assigns, because Draw and DrawGui each make a pass in one frame: a start at
  // 1.000 and an end at 1.004 add 0.004 seconds.
  times_.wallSeconds += WallSeconds() - partner_->wall_;
  times_.cpuSeconds += ThreadCpuSeconds() - partner_->cpu_;
}

double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // The microsecond parts of user and system time may pass a second together: 700000 and 600000
  // give 1.3, which the sum carries over.
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

}  // namespace haul::bench
