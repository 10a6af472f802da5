#pragma once

#include <haul/scene/ComponentRegistry.h>

// The behaviours that build a level's scenery: roads, fences.
void RegisterSceneryBehaviours(haul::ComponentRegistry& registry);
