/*
 * Swaps the driving screen for the results panel in a single pass when its object starts. It works
 * on its own references and does not call the level manager's GameOver, so that manager's outcome
 * and count of endings stay as they were.
 */
#include "level/k_LevelManagerGAmeover.h"

#include "level/LevelWin.h"
#include "level/k_LevelManager.h"

void k_LevelManagerGAmeover::Fields(haul::FieldTable<k_LevelManagerGAmeover>& t) {
  t.Field("levelmaneegerr", &k_LevelManagerGAmeover::levelmaneegerr)
      .Field("lastik", &k_LevelManagerGAmeover::lastik)
      .Field("GUIGameControls", &k_LevelManagerGAmeover::GUIGameControls)
      .Field("GUIResults", &k_LevelManagerGAmeover::GUIResults)
      .Field("GUIButtonNextLevel", &k_LevelManagerGAmeover::GUIButtonNextLevel)
      .Field("arabakolu", &k_LevelManagerGAmeover::arabakolu)
      .Field("resultLabel", &k_LevelManagerGAmeover::resultLabel)
      .Field("tcamera", &k_LevelManagerGAmeover::tcamera)
      .Field("tpause", &k_LevelManagerGAmeover::tpause);
}

void k_LevelManagerGAmeover::Start() {
  using levelwin::Show;
  if (resultLabel) resultLabel->text = "Crashed !";  // the same in both languages
  Show(tpause, false);
  Show(tcamera, false);
  Show(GUIGameControls, false);
  Show(arabakolu, false);
  Show(levelmaneegerr, false);
  Show(GUIResults, true);
  Show(GUIButtonNextLevel, false);
  Show(lastik, false);
  // Static, so yasak and k_yeredustu, which test it before they call GameOver, ignore contacts
  // from here on.
  k_LevelManager::gameEnded = true;
}
