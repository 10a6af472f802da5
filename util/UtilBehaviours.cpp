#include "util/UtilBehaviours.h"

#include "util/destroyAfter.h"

void RegisterUtilBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<destroyAfter>("destroyAfter");
}
