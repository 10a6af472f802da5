#pragma once

#include <haul/scene/ComponentRegistry.h>

// The small utility behaviours, under their scene-file names.
void RegisterUtilBehaviours(haul::ComponentRegistry& registry);
// The utilities' class-wide values (the fly-through's waypoint chain) as a fresh run has them.
void ResetUtilClassValues();
