#pragma once

#include "haul/scene/ComponentRegistry.h"

namespace haul {

// Every component class of the game, platform and subsystems alike, by its scene-file name.
void RegisterAllComponents(ComponentRegistry& registry);
// Every class-wide value the game shares across scenes, back to where a fresh process starts.
// A subsystem that adds such a value resets it in its own Reset function, called from here.
void ResetClassWideValues();

}  // namespace haul
