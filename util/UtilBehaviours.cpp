/*
 * Ties each utility class to the name it is registered under and clears the state they share
 * between runs. Of these classes only WaypointCam is reset here; a new class-wide value needs its
 * own call in ResetUtilClassValues.
 */
#include "util/UtilBehaviours.h"

#include "util/FlyCam.h"
#include "util/FreeflightCamera.h"
#include "util/ScrollUV.h"
#include "util/WaypointCam.h"
#include "util/destroyAfter.h"
#include "util/fps.h"
#include "util/k_fps_goster.h"
#include "util/z_yazicozunurluk.h"

void RegisterUtilBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<destroyAfter>("destroyAfter");
  registry.Register<k_fps_goster>("k_fps_goster");
  registry.Register<fps>("fps");
  registry.Register<z_yazicozunurluk>("z_yazicozunurluk");
  registry.Register<WaypointCam>("WaypointCam");
  registry.Register<FlyCam>("FlyCam");
  registry.Register<FreeflightCamera>("FreeflightCamera");
  registry.Register<ScrollUV>("ScrollUV");
}

void ResetUtilClassValues() {
  WaypointCam::ResetClassValues();
}
