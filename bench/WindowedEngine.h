#pragma once

#include <memory>
#include <string>

#include "haul/core/Engine.h"
#include "haul/core/Log.h"
#include "haul/prefs/PreferenceStore.h"
#include "haul/render/Renderer.h"
#include "haul/render/Window.h"
#include "haul/scene/ComponentRegistry.h"
#include "haul/scene/SceneLoader.h"

namespace haul::bench {

// An engine with every game class drawing into a real window without vsync, as the game's
// loop has it: what a benchmark of drawn frames runs on.
class WindowedEngine {
 public:
  WindowedEngine();
  ~WindowedEngine();
  WindowedEngine(const WindowedEngine&) = delete;
  WindowedEngine& operator=(const WindowedEngine&) = delete;

  // Empty when the window and its renderer are up; else why not.
  const std::string& error() const { return error_; }
  Engine& engine() { return *engine_; }
  Renderer& renderer() { return *renderer_; }
  Window& window() { return *window_; }

  // One frame all the way to the window (Swap), so a software GL's work is counted.
  void Frame(float seconds = 1.0f / 60.0f);

  // Time spent drawing, summed over the frames since the last Reset: the renderer's passes
  // (its world, screen and GUI drawing) and the swap that waits for a software GL to finish.
  struct DrawTimes {
    double wallSeconds = 0;  // the passes and the swap
    double cpuSeconds = 0;   // the game's own thread in the passes
    void Reset() { *this = DrawTimes{}; }
  };
  DrawTimes& drawTimes() { return times_; }

 private:
  Log log_{false};
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<Resources> resources_;
  ComponentRegistry registry_;
  std::unique_ptr<SceneLoader> loader_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  // Stopwatches on either side of the renderer in the engine's systems.
  class Stopwatch : public EngineSystem {
   public:
    Stopwatch(DrawTimes& times, bool start) : times_(times), start_(start) {}
    void Draw() override { Tick(); }
    void DrawGui() override { Tick(); }

   private:
    void Tick();
    DrawTimes& times_;
    bool start_;
    double wall_ = 0, cpu_ = 0;
    Stopwatch* partner_ = nullptr;
    friend class WindowedEngine;
  };
  InputSnapshot input_;
  std::string error_;
  DrawTimes times_;
  Stopwatch before_{times_, true}, after_{times_, false};
};

double WallSeconds();
// Every thread's time, the GL's rasteriser threads included: less swayed by other load on the
// machine than the wall clock.
double ProcessCpuSeconds();
// The calling thread's own time: the game's work without the GL's rasteriser threads.
double ThreadCpuSeconds();
bool HasDisplay();
inline constexpr const char* kNoDisplay = "no display: run under xvfb-run -a -s '-screen 0 1280x720x24'";

}  // namespace haul::bench
