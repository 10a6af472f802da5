/*
 * Starts the shared banner bridge with fixed settings and then enables it, as a scene starts.
 * Without an advertising service it logs a warning and does nothing more.
 */
#include "ads/AdvertisementManager.h"

#include <haul/ads/AdvertisingService.h>
#include <haul/core/Engine.h>

// No field is registered, as the banner's settings are written out in Start.
void AdvertisementManager::Fields(haul::FieldTable<AdvertisementManager>&) {}

void AdvertisementManager::Start() {
  haul::AdvertisingService* ads = haul::AdvertisingService::Find(engine());
  if (!ads) {
    engine().log().Warning("ads: no advertising service: no banner");
    return;
  }
  haul::BannerBridge& banner = ads->banner();
  banner.Start(ads->ids().bannerPublisherId, haul::BannerSize::IabBanner, haul::BannerOrientation::Horizontal,
               haul::gravity::kBottom, haul::gravity::kCenterHorizontal, false,
               haul::BannerAnimation::SlideInFromLeft, haul::BannerAnimation::FadeOut,
               haul::BannerDebugLevel::Low);
  banner.Enable();
}
