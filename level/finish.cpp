#include "level/finish.h"

#include <haul/core/SceneObject.h>

#include "level/LevelNames.h"

void finish::Fields(haul::FieldTable<finish>& t) {
  t.Field("levelManager", &finish::levelManager);
}

void finish::OnTriggerEnter(const haul::Collider& other) {
  if (other.object().name() != levelnames::kVehicle) return;
  // A level ends once: after a crash or a time-out the goal is only paint.
  if (k_LevelManager::gameEnded || !levelManager) return;
  levelManager->Win();
}
