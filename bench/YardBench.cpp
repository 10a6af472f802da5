// What the engine costs per frame and per scene load on the practice yard.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/Game.h"

namespace {

haul::Options YardOptions() {
  haul::Options o;
  o.headless = true;
  o.scene = "level_0";
  o.prefsPath = ":memory:";
  return o;
}

void BM_YardFrame(benchmark::State& state) {
  haul::Game game(YardOptions());
  std::ostringstream err;
  if (!game.Start(err)) state.SkipWithError(err.str().c_str());
  haul::InputSnapshot input;
  for (auto _ : state) game.engine().RunFrame(1.0f / 60.0f, input);
}
BENCHMARK(BM_YardFrame);

void BM_YardLoad(benchmark::State& state) {
  haul::Game game(YardOptions());
  std::ostringstream err;
  for (auto _ : state)
    if (!game.Start(err)) state.SkipWithError(err.str().c_str());
}
BENCHMARK(BM_YardLoad);

}  // namespace
