#include "level/LevelBehaviours.h"

#include "level/k_Barrier.h"
#include "level/k_LevelManager.h"

void RegisterLevelBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<k_LevelManager>("k_LevelManager");
  registry.Register<k_Barrier>("k_Barrier");
}

void ResetLevelClassValues() {
  k_LevelManager::ResetClassValues();
}
