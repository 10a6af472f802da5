/*
 * Solid contacts and trigger entries pass through one name check before the level manager hears of
 * a crash.
 */
#include "level/yasak.h"

#include <haul/core/SceneObject.h>

#include "level/LevelNames.h"

void yasak::Fields(haul::FieldTable<yasak>& t) {
  t.Field("levelManager", &yasak::levelManager);
}

void yasak::OnCollisionEnter(const haul::Collision& collision) {
  Touched(collision.name);
}

void yasak::OnTriggerEnter(const haul::Collider& other) {
  Touched(other.object().name());
}

void yasak::Touched(const std::string& name) {
  if (name != levelnames::kVehicle) return;
  // If one touch raises both events, the first sets gameEnded and the second stops here.
  if (k_LevelManager::gameEnded || !levelManager) return;
  // The same words in both languages.
  levelManager->GameOver("Crashed !");
}
