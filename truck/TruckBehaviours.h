#pragma once

#include <haul/scene/ComponentRegistry.h>

// The truck's behaviours and its driving controls, under their scene-file names.
void RegisterTruckBehaviours(haul::ComponentRegistry& registry);
