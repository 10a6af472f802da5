#pragma once

#include <haul/scene/ComponentRegistry.h>

// The small utility behaviours, under their scene-file names.
void RegisterUtilBehaviours(haul::ComponentRegistry& registry);
