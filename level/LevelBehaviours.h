#pragma once

#include <haul/scene/ComponentRegistry.h>

// The behaviours that run a level.
void RegisterLevelBehaviours(haul::ComponentRegistry& registry);
