/*
 * Disables the banner through the engine's advertising service as a scene starts; without the
 * service it only logs a warning.
 */
#include "ads/AdvertisementManagerkapat.h"

#include <haul/ads/AdvertisingService.h>
#include <haul/core/Engine.h>

void AdvertisementManagerkapat::Fields(haul::FieldTable<AdvertisementManagerkapat>&) {}

void AdvertisementManagerkapat::Start() {
  haul::AdvertisingService* ads = haul::AdvertisingService::Find(engine());
  if (!ads) {
    engine().log().Warning("ads: no advertising service: no banner to turn off");
    return;
  }
  ads->banner().Disable();
}
