/*
 * Ties the names "RoadPath" and "FenceLine" to their behaviour classes in the registry.
 */
#include "scenery/SceneryBehaviours.h"

#include "scenery/FenceLine.h"
#include "scenery/RoadPath.h"

void RegisterSceneryBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<RoadPath>("RoadPath");
  registry.Register<FenceLine>("FenceLine");
}
