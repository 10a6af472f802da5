#pragma once

#include <haul/scene/ComponentRegistry.h>

#include "shell/ShellLinks.h"

// The behaviours of the menu and loading scenes.
void RegisterShellBehaviours(haul::ComponentRegistry& registry);
// Their class-wide values back to where a fresh process starts.
void ResetShellClassValues();
// Hands the maker's pages from the build's settings to the screens that open them.
void SetShellLinks(const ShellLinks& links);
