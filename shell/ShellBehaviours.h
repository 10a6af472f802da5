#pragma once

#include <haul/scene/ComponentRegistry.h>

// The behaviours of the menu and loading scenes.
void RegisterShellBehaviours(haul::ComponentRegistry& registry);
// Their class-wide values back to where a fresh process starts.
void ResetShellClassValues();
