#pragma once

#include "haul/scene/ComponentRegistry.h"

namespace haul {

// Registers the platform's own components (screen pictures, screen texts, world texts, ...).
void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace haul
