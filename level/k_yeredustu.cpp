/*
 * Turns the cargo's contact with the ground or a forbidden zone into a loss, worded in the
 * player's language.
 */
#include "level/k_yeredustu.h"

#include <haul/core/Engine.h>
#include <haul/prefs/PreferenceStore.h>

#include "level/LevelNames.h"
#include "shell/PrefKeys.h"

void k_yeredustu::Fields(haul::FieldTable<k_yeredustu>& t) {
  t.Field("levelManager", &k_yeredustu::levelManager);
}

void k_yeredustu::OnCollisionEnter(const haul::Collision& collision) {
  if (collision.name != levelnames::kGround && collision.name != levelnames::kForbiddenZone) return;
  // GameOver sets this static flag, so a load that bounces ends the level only once.
  if (k_LevelManager::gameEnded || !levelManager) return;
  // Read now, not at the start, like every two-language text.
  const bool english = prefkeys::IsEnglish(engine().prefs().GetString(prefkeys::kDil, ""));
  levelManager->GameOver(english ? "Cargo !! Crashed !" : "Yuk Kamyondan Dustu !!");
}
