#pragma once

#include <haul/scene/ComponentRegistry.h>

// The trailer's and the hitch's behaviours, under their scene-file names.
void RegisterTrailerBehaviours(haul::ComponentRegistry& registry);
