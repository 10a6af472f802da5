/*
 * Start runs the whole win at once: Win swaps the driving screen for the results panel, publishes
 * the next level and the end of the drive through k_LevelManager's static fields, and leaves
 * grading and storing to levelwin::RecordWin.
 */
#include "level/k_LevelManagerwin.h"

#include <haul/core/Engine.h>

#include "level/LevelWin.h"
#include "level/k_LevelManager.h"

void k_LevelManagerwin::Fields(haul::FieldTable<k_LevelManagerwin>& t) {
  t.Field("arabakolu", &k_LevelManagerwin::arabakolu)
      .Field("levelmaneegerr2", &k_LevelManagerwin::levelmaneegerr2)
      .Field("lastik", &k_LevelManagerwin::lastik)
      .Field("GUIGameControls", &k_LevelManagerwin::GUIGameControls)
      .Field("GUIResults", &k_LevelManagerwin::GUIResults)
      .Field("GUIButtonNextLevel", &k_LevelManagerwin::GUIButtonNextLevel)
      .Field("TimerLabel", &k_LevelManagerwin::TimerLabel)
      .Field("time", &k_LevelManagerwin::time)
      .Field("timeFor3Stars", &k_LevelManagerwin::timeFor3Stars)
      .Field("timeFor2Stars", &k_LevelManagerwin::timeFor2Stars)
      .Field("starsResult", &k_LevelManagerwin::starsResult)
      .Field("resultLabel", &k_LevelManagerwin::resultLabel)
      .Field("tcamera", &k_LevelManagerwin::tcamera)
      .Field("tpause", &k_LevelManagerwin::tpause);
}

std::string k_LevelManagerwin::LevelId(std::string_view name) {
  // "level_7_b" gives "7"; a name without "_" gives an empty string.
  return k_LevelManager::LevelId(name);
}

void k_LevelManagerwin::Start() {
  // Cleared only for a moment: Win sets it again before Start returns.
  k_LevelManager::gameEnded = false;
  Win();
}

void k_LevelManagerwin::Win() {
  using levelwin::Show;
  Show(arabakolu, false);
  Show(lastik, false);
  Show(tpause, false);
  Show(tcamera, false);
  Show(GUIGameControls, false);
  Show(GUIResults, true);
  Show(levelmaneegerr2, false);

  const std::int32_t level = levelwin::LevelNumber(engine().sceneName());
  k_LevelManager::nextLevel = level + 1;  // never overflows: the largest int32 is not a level number
  k_LevelManager::gameEnded = true;
  // One level further than the level manager counts, for stars and for unlocking.
  constexpr levelwin::Limits kLimits{23, 23};
  // Nothing here counts time down, so the grade rests on the scene's values: with time 30 and
  // timeFor3Stars 20 it is three stars, however long the drive took.
  levelwin::RecordWin(engine(), level, time, timeFor3Stars, timeFor2Stars, kLimits,
                      {starsResult, resultLabel, GUIButtonNextLevel});
}
