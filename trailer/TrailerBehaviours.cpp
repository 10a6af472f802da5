/*
 * Ties each behaviour class to its scene-file name. The string is what the registry is given, so
 * renaming a class must leave its string alone.
 */
#include "trailer/TrailerBehaviours.h"

#include "trailer/k_BotonEngancharDesenganchar.h"
#include "trailer/k_CameraControlyeni.h"
#include "trailer/k_EngancheCamion.h"
#include "trailer/k_Trailer.h"

void RegisterTrailerBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<k_EngancheCamion>("k_EngancheCamion");
  registry.Register<k_Trailer>("k_Trailer");
  registry.Register<k_BotonEngancharDesenganchar>("k_BotonEngancharDesenganchar");
  registry.Register<k_CameraControlyeni>("k_CameraControlyeni");
}
