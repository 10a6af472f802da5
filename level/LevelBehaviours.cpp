/*
 * Ties the level's behaviour classes to the names they are registered under, and passes the reset
 * of class-wide values on to k_LevelManager, the one class that it touches.
 */
#include "level/LevelBehaviours.h"

#include "level/durdur.h"
#include "level/finish.h"
#include "level/k_Barrier.h"
#include "level/k_BotonesResultado.h"
#include "level/k_LevelManager.h"
#include "level/k_LevelManagerGAmeover.h"
#include "level/k_LevelManagerwin.h"
#include "level/k_yeredustu.h"
#include "level/takip.h"
#include "level/waypointManager.h"
#include "level/yasak.h"
#include "level/z_cameraakontrol.h"

// Each string is written apart from its class, so renaming a class does not change the name it is
// registered under.
void RegisterLevelBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<k_LevelManager>("k_LevelManager");
  registry.Register<k_LevelManagerwin>("k_LevelManagerwin");
  registry.Register<k_LevelManagerGAmeover>("k_LevelManagerGAmeover");
  registry.Register<finish>("finish");
  registry.Register<yasak>("yasak");
  registry.Register<k_yeredustu>("k_yeredustu");
  registry.Register<k_BotonesResultado>("k_BotonesResultado");
  registry.Register<k_Barrier>("k_Barrier");
  registry.Register<takip>("takip");
  registry.Register<durdur>("durdur");
  registry.Register<waypointManager>("waypointManager");
  registry.Register<z_cameraakontrol>("z_cameraakontrol");
}

void ResetLevelClassValues() {
  k_LevelManager::ResetClassValues();
}
