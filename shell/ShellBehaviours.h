#pragma once

#include <haul/scene/ComponentRegistry.h>

// The behaviours of the menu and loading scenes.
void RegisterShellBehaviours(haul::ComponentRegistry& registry);
