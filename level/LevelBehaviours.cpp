#include "level/LevelBehaviours.h"

#include "level/k_BotonesResultado.h"
#include "level/k_LevelManager.h"
#include "level/k_LevelManagerGAmeover.h"
#include "level/k_LevelManagerwin.h"

void RegisterLevelBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<k_LevelManager>("k_LevelManager");
  registry.Register<k_BotonesResultado>("k_BotonesResultado");
  registry.Register<k_LevelManagerwin>("k_LevelManagerwin");
  registry.Register<k_LevelManagerGAmeover>("k_LevelManagerGAmeover");
}

void ResetLevelClassValues() {
  k_LevelManager::ResetClassValues();
}
