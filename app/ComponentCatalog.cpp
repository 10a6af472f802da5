/*
 * Gathers the subsystems' registration functions into one call and their reset functions into
 * another, so callers need not know the subsystems.
 */
#include "app/ComponentCatalog.h"

#include "ads/AdsBehaviours.h"
#include "car/CarBehaviours.h"
#include "haul/scene/PlatformComponents.h"
#include "level/LevelBehaviours.h"
#include "scenery/SceneryBehaviours.h"
#include "shell/ShellBehaviours.h"
#include "trailer/TrailerBehaviours.h"
#include "truck/TruckBehaviours.h"
#include "util/UtilBehaviours.h"

namespace haul {

void RegisterAllComponents(ComponentRegistry& registry) {
  RegisterPlatformComponents(registry);
  RegisterShellBehaviours(registry);
  RegisterLevelBehaviours(registry);
  RegisterTruckBehaviours(registry);
  RegisterTrailerBehaviours(registry);
  RegisterCarBehaviours(registry);
  RegisterUtilBehaviours(registry);
  RegisterAdsBehaviours(registry);
  RegisterSceneryBehaviours(registry);
}

// Statics such as a_reklamiste's interstitial outlive a scene and the Game that loaded it; one not
// reset here would carry over into another run in the same process.
void ResetClassWideValues() {
  ResetShellClassValues();
  ResetLevelClassValues();
  ResetAdsClassValues();
  ResetUtilClassValues();
}

}  // namespace haul
