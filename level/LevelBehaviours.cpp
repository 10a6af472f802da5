#include "level/LevelBehaviours.h"

#include "level/finish.h"
#include "level/k_LevelManager.h"
#include "level/k_yeredustu.h"
#include "level/yasak.h"

void RegisterLevelBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<k_LevelManager>("k_LevelManager");
  registry.Register<finish>("finish");
  registry.Register<yasak>("yasak");
  registry.Register<k_yeredustu>("k_yeredustu");
}

void ResetLevelClassValues() {
  k_LevelManager::ResetClassValues();
}
