#pragma once

#include "haul/scene/ComponentRegistry.h"

namespace haul {

// Every component class of the game, platform and subsystems alike, by its scene-file name.
void RegisterAllComponents(ComponentRegistry& registry);

}  // namespace haul
