/*
 * Finds the engine's first system that is an advertising service, or returns null.
 */
#include "haul/ads/AdvertisingService.h"

namespace haul {

AdvertisingService* AdvertisingService::Find(const Engine& engine) {
  for (EngineSystem* system : engine.systems())
    if (auto* s = dynamic_cast<AdvertisingService*>(system)) return s;
  return nullptr;
}

}  // namespace haul
