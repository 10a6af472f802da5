#include "level/LevelBehaviours.h"

#include "level/k_LevelManager.h"

void RegisterLevelBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<k_LevelManager>("k_LevelManager");
}

void ResetLevelClassValues() {
  k_LevelManager::ResetClassValues();
}
