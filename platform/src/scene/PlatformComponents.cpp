#include "haul/scene/PlatformComponents.h"

#include "haul/render/ScreenPicture.h"
#include "haul/render/ScreenText.h"
#include "haul/render/WorldText.h"

namespace haul {

void RegisterPlatformComponents(ComponentRegistry& registry) {
  registry.Register<ScreenPicture>("ScreenPicture");
  registry.Register<ScreenText>("ScreenText");
  registry.Register<WorldText>("WorldText");
}

}  // namespace haul
