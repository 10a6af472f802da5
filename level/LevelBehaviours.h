#pragma once

#include <haul/scene/ComponentRegistry.h>

// The behaviours that run a level.
void RegisterLevelBehaviours(haul::ComponentRegistry& registry);
// Their class-wide values back to where a fresh process starts.
void ResetLevelClassValues();
