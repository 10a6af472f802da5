// What a show routine waiting without limit for an interstitial that never loads costs a
// frame: an otherwise empty scene with and without one, so the difference is the routine's.
#include <benchmark/benchmark.h>

#include "ads/a_reklamgoster.h"
#include "ads/a_reklamiste.h"
#include "app/GameServices.h"
#include "haul/prefs/PreferenceStore.h"

namespace {

void EmptySceneFrame(benchmark::State& state, bool waiting) {
  // Without fill the interstitial never loads: the routine waits for ever.
  haul::GameServices services(
      {.assets = haul::GameServices::SourceAssets(), .prefs = ":memory:", .echoLog = false, .ads = false});
  haul::Engine& engine = services.engine();
  engine.SetScene("empty", {});
  engine.prefs().SetInt("carpma", 1);
  engine.CreateObject("Loader")->AddComponent<a_reklamiste>();
  if (waiting) engine.CreateObject("Shower")->AddComponent<a_reklamgoster>();
  const haul::InputSnapshot input;
  for (int i = 0; i < 3; ++i) services.RunFrame(1.0f / 60.0f, input);
  if (engine.scheduler().routineCount() != (waiting ? 1u : 0u)) state.SkipWithError("not as set up");
  for (auto _ : state) services.RunFrame(1.0f / 60.0f, input);
}

void BM_EmptyFrame(benchmark::State& state) {
  EmptySceneFrame(state, false);
}
BENCHMARK(BM_EmptyFrame);

void BM_EmptyFrameWithAWaitingShowRoutine(benchmark::State& state) {
  EmptySceneFrame(state, true);
}
BENCHMARK(BM_EmptyFrameWithAWaitingShowRoutine);

}  // namespace
