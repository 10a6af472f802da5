/*
 * Turns two stored strings into the button's look and into the flag that Update tests before it
 * counts presses. Start does the reading, once, so a later change to the store shows only when the
 * page opens again. A press hands its level over in the static k_GameManager::levelToLoad, which
 * the loading scene reads as it starts.
 */
#include "shell/k_LoadLevelButton.h"

#include <limits>
#include <vector>

#include <haul/core/Engine.h>
#include <haul/core/SceneObject.h>
#include <haul/prefs/PreferenceStore.h>

#include "shell/MenuPress.h"
#include "shell/PrefKeys.h"
#include "shell/k_GameManager.h"

namespace {

constexpr const char* kUnlocked = "unlocked";

}  // namespace

void k_LoadLevelButton::Fields(haul::FieldTable<k_LoadLevelButton>& t) {
  t.Field("levelToLoad", &k_LoadLevelButton::levelToLoad)
      .Range(1, std::numeric_limits<std::int32_t>::max())
      .Field("levelToLoad_name", &k_LoadLevelButton::levelToLoad_name)
      .Field("levelToLoad_star", &k_LoadLevelButton::levelToLoad_star)
      .Field("nivelDesbloqueado", &k_LoadLevelButton::nivelDesbloqueado)
      .Field("levelReached", &k_LoadLevelButton::levelReached)
      .Field("star", &k_LoadLevelButton::star);
}

void k_LoadLevelButton::Start() {
  haul::PreferenceStore& prefs = engine().prefs();
  // Nothing ever writes the first level's flag: it is open from the first run on.
  levelReached =
      levelToLoad_name == prefkeys::LevelKey(1) ? kUnlocked : prefs.GetString(levelToLoad_name, "locked");
  star = prefs.GetString(levelToLoad_star, "0");
  // Only the exact text "unlocked" opens the level; beyond level 1 a missing key reads as
  // "locked".
  nivelDesbloqueado = levelReached == kUnlocked;

  const std::vector<haul::ScreenPicture*> pictures = object().GetComponentsInChildren<haul::ScreenPicture>();
  haul::ScreenPicture* face = object().GetComponent<haul::ScreenPicture>();
  // With fewer than two pictures found there is no strip, and the null pointer makes the last step
  // skip it.
  levelStars = pictures.size() >= 2 ? pictures[1] : nullptr;
  if (!face || !levelStars)
    engine().log().Warning("k_LoadLevelButton on \"" + object().Path() +
                           "\": needs its own screen picture and a stars picture below it");

  // Stored values name pictures as they are; a name that is no picture leaves it blank.
  const haul::Resources& resources = engine().resources();
  // Level 7 open with "2" stored shows BotonLevel7 and Stars_2; locked, it shows BotonLevelCandado
  // and Stars_0, whatever star count is stored.
  if (face)
    face->texture = resources.LoadPicture(nivelDesbloqueado ? "BotonLevel" + std::to_string(levelToLoad)
                                                            : std::string("BotonLevelCandado"));
  if (levelStars) levelStars->texture = resources.LoadPicture("Stars_" + (nivelDesbloqueado ? star : "0"));
}

void k_LoadLevelButton::Update() {
  if (!nivelDesbloqueado) return;
  for (int n = MenuPresses(*this, engine().input()); n > 0; --n) CargarNivel(std::to_string(levelToLoad));
}

void k_LoadLevelButton::CargarNivel(const std::string& level) {
  // Set before the scene change, so the loading scene finds it: "7" becomes "level_7".
  k_GameManager::levelToLoad = "level_" + level;
  engine().LoadScene("loading");
}
