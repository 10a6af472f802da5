// What a frame of the heaviest level costs in a real window, driven as a player drives it.
//
// level_18, the container port, is the heaviest shipped level to draw: about 4,200 objects
// (over 200 containers of 18 parts each, cranes, street lights, walls), nearly 4,000 solid
// surfaces under a shadowing sun. Levels 21 and 22 have more kinds of thing (traffic, gates)
// but a sixth of the objects, and draw in about two thirds of its time.
//
// Each run replays a recorded win of the level at its window size (the phone's controls lie
// where that screen lays them out, so each size has its own drive: the shipped solution at
// 1280x720, bench/drives/ for the others, made with `haul_autodriver --screen WxH`), every
// frame going all the way to the window (Swap), with no frame-rate cap: the figures say what
// the frame costs, not what the cap leaves. Counters: the median and the worst frame after
// the first second, the draw calls of the median frame and of the busiest one, and the CPU
// time of all threads (the GL's rasteriser threads included) per frame, and the share of the
// window's size the world was drawn at.
//
//   LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 2400x1080x24' build/release-tests/bench/haul_bench
//       --benchmark_filter=LevelFrames
//
// The screen must hold the largest window. HAUL_BENCH_FRAMES=N plays only the first N frames;
// HAUL_BENCH_WORLD_SCALE=S draws the world at that share of the window's size (1: full size,
// as on a hardware GL) instead of the renderer's own choice; HAUL_BENCH_SCREENSHOT=PNG saves
// the last frame there.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameServices.h"
#include "haul/input/InputState.h"
#include "haul/input/ScriptedInput.h"
#include "haul/render/Renderer.h"
#include "haul/render/Window.h"

#ifndef HAUL_BENCH_DIR
#define HAUL_BENCH_DIR "bench"
#endif

namespace {

using namespace haul;

constexpr const char* kLevel = "level_18";
constexpr float kStep = 1.0f / 60.0f;
constexpr int kFirstSecond = 60;  // frames: loading and first uploads, not counted as the worst

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::string DriveFor(int width, int height) {
  if (width == 1280 && height == 720)
    return (std::filesystem::path(GameServices::SourceAssets()) / "solutions" /
            (std::string(kLevel) + ".txt"))
        .string();
  return std::string(HAUL_BENCH_DIR) + "/drives/" + kLevel + "_" + std::to_string(width) + "x" +
         std::to_string(height) + ".txt";
}

template <typename T>
T Median(std::vector<T> v) {
  if (v.empty()) return T{};
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void BM_LevelFrames(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run -a -s '-screen 0 2400x1080x24'");
    return;
  }
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  GameServices services({.assets = GameServices::SourceAssets(), .prefs = ":memory:", .echoLog = false});
  Engine& engine = services.engine();
  engine.SetPlatform(Platform::Android);

  std::string error;
  const std::string drive = DriveFor(width, height);
  std::optional<ScriptedInput> script = ScriptedInput::LoadFile(drive, error);
  if (!script) {
    state.SkipWithError(error.c_str());
    return;
  }
  WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.vsync = false;
  std::unique_ptr<Window> window = Window::Open(settings, services.log(), error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  if (window->drawableWidth() != width || window->drawableHeight() != height) {
    state.SkipWithError("the display is too small for the window: make its screen 2400x1080");
    return;
  }
  long long frames = script->lastFrame() + 1;
  const char* shot = std::getenv("HAUL_BENCH_SCREENSHOT");
  if (const char* limit = std::getenv("HAUL_BENCH_FRAMES")) frames = std::min(frames, std::atoll(limit));

  for (auto _ : state) {
    engine.SetScreenSize(width, height);
    if (!engine.LoadSceneNow(kLevel)) {
      state.SkipWithError(("cannot load " + std::string(kLevel)).c_str());
      return;
    }
    std::unique_ptr<Renderer> renderer = Renderer::Create(engine, *window, services.log(), error);
    if (!renderer) {
      state.SkipWithError(("no renderer: " + error).c_str());
      return;
    }
    if (const char* scale = std::getenv("HAUL_BENCH_WORLD_SCALE"))
      renderer->SetWorldScale(std::strtof(scale, nullptr));
    engine.AddSystem(renderer.get());
    InputState input(width, height, MouseAsFinger::Only);
    std::vector<double> times;
    std::vector<int> drawCalls;
    times.reserve(static_cast<std::size_t>(frames));
    const double cpuBefore = CpuSeconds();
    for (long long frame = 0; frame < frames; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      for (const InputEvent& e : script->EventsForFrame(frame)) input.Push(e);
      const float dt = script->StepForFrame(frame).value_or(kStep);
      services.RunFrame(dt, input.NextFrame(Platform::Android, dt));
      if (shot && frame + 1 == frames && !window->SaveScreenshot(shot, error))
        state.SkipWithError(error.c_str());
      if (renderer->frameDrawn()) window->Swap();
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      drawCalls.push_back(renderer->stats().drawCalls);
    }
    const double cpu = CpuSeconds() - cpuBefore;
    state.counters["worldScale"] = renderer->worldScale();
    engine.RemoveSystem(renderer.get());
    renderer.reset();

    const std::vector<double> counted(times.begin() + std::min<long long>(kFirstSecond, frames), times.end());
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["medianMs"] = Median(counted);
    state.counters["worstMs"] = counted.empty() ? 0 : *std::max_element(counted.begin(), counted.end());
    state.counters["framesOver33Ms"] = static_cast<double>(
        std::count_if(counted.begin(), counted.end(), [](double ms) { return ms > 33.0; }));
    if (std::getenv("HAUL_BENCH_SLOW")) {
      // Which frames ran long, to find what they have in common.
      for (std::size_t i = 0; i < times.size(); ++i)
        if (times[i] > 33.0) std::fprintf(stderr, "slow frame %zu: %.1f ms\n", i, times[i]);
    }
    state.counters["drawCalls"] = Median(drawCalls);
    state.counters["mostDrawCalls"] = *std::max_element(drawCalls.begin(), drawCalls.end());
    state.counters["cpuMsPerFrame"] = cpu * 1000.0 / static_cast<double>(std::max<long long>(frames, 1));
  }
  state.SetLabel(window->rendererName());
}
BENCHMARK(BM_LevelFrames)
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({2400, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
