#pragma once

#include <haul/scene/ComponentRegistry.h>

// The car kit's behaviours and its driving controls, under their scene-file names.
void RegisterCarBehaviours(haul::ComponentRegistry& registry);
