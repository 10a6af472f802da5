#include "level/LevelBehaviours.h"

#include "level/durdur.h"
#include "level/k_Barrier.h"
#include "level/k_LevelManager.h"
#include "level/takip.h"
#include "level/waypointManager.h"

void RegisterLevelBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<k_LevelManager>("k_LevelManager");
  registry.Register<k_Barrier>("k_Barrier");
  registry.Register<takip>("takip");
  registry.Register<durdur>("durdur");
  registry.Register<waypointManager>("waypointManager");
}

void ResetLevelClassValues() {
  k_LevelManager::ResetClassValues();
}
