#include "trailer/TrailerBehaviours.h"

#include "trailer/k_CameraControlyeni.h"
#include "trailer/k_EngancheCamion.h"

void RegisterTrailerBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<k_EngancheCamion>("k_EngancheCamion");
  registry.Register<k_CameraControlyeni>("k_CameraControlyeni");
}
