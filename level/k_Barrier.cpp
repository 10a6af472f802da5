/*
 * Runs the gate as a two-state cycle: Update looks at barrierState and starts the opposite
 * routine, which plays its clip, flips the state and holds waiting true until its time is up. With
 * the defaults a full cycle takes about ten seconds.
 */
#include "level/k_Barrier.h"

#include <haul/core/Engine.h>

#include "level/k_LevelManager.h"

void k_Barrier::Fields(haul::FieldTable<k_Barrier>& t) {
  t.Field("barrierTube", &k_Barrier::barrierTube)
      .Field("timeUp", &k_Barrier::timeUp)
      .Field("timeDown", &k_Barrier::timeDown)
      .Field("waiting", &k_Barrier::waiting)
      .Field("barrierState", &k_Barrier::barrierState);
}

haul::Animation* k_Barrier::ArmAnimation() const {
  return barrierTube ? barrierTube->GetComponent<haul::Animation>() : nullptr;
}

void k_Barrier::Start() {
  // The gate still keeps its rhythm without an arm to move; a level maker hears of it once.
  if (!ArmAnimation())
    engine().log().Warning("k_Barrier on \"" + object().Path() + "\": the arm has no Animation to play");
}

void k_Barrier::Update() {
  if (barrierState == "down" && !waiting && !k_LevelManager::gameEnded) StartCoroutine(BarrierUp());
  if (barrierState == "up" && !waiting && !k_LevelManager::gameEnded) StartCoroutine(BarrierDown());
  // A routine still waiting only clears waiting afterwards, and both starts above need gameEnded
  // false, so neither clip is played again.
  if (k_LevelManager::gameEnded)
    if (haul::Animation* arm = ArmAnimation()) arm->Stop();
}

haul::Routine k_Barrier::BarrierUp() {
  if (haul::Animation* arm = ArmAnimation()) arm->Play("BarrierUp");
  // Set before the wait, so that Update cannot start the other routine while this one sleeps.
  waiting = true;
  barrierState = "up";
  co_await haul::WaitForSeconds{static_cast<float>(timeUp)};
  waiting = false;
}

haul::Routine k_Barrier::BarrierDown() {
  if (haul::Animation* arm = ArmAnimation()) arm->Play("BarrierDown");
  waiting = true;
  barrierState = "down";
  co_await haul::WaitForSeconds{static_cast<float>(timeDown)};
  waiting = false;
}
