#include "app/ComponentCatalog.h"

#include "haul/scene/PlatformComponents.h"
#include "level/LevelBehaviours.h"
#include "shell/ShellBehaviours.h"
#include "truck/TruckBehaviours.h"

namespace haul {

void RegisterAllComponents(ComponentRegistry& registry) {
  RegisterPlatformComponents(registry);
  RegisterShellBehaviours(registry);
  RegisterLevelBehaviours(registry);
  RegisterTruckBehaviours(registry);
}

}  // namespace haul
