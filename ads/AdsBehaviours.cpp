/*
 * Makes the four advertisement behaviours available to scenes by class name, and offers one call
 * that drops the class-wide value among them, the shared interstitial of a_reklamiste.
 */
#include "ads/AdsBehaviours.h"

#include "ads/AdvertisementManager.h"
#include "ads/AdvertisementManagerkapat.h"
#include "ads/a_reklamgoster.h"
#include "ads/a_reklamiste.h"

void RegisterAdsBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<a_reklamiste>("a_reklamiste");
  registry.Register<a_reklamgoster>("a_reklamgoster");
  registry.Register<AdvertisementManager>("AdvertisementManager");
  registry.Register<AdvertisementManagerkapat>("AdvertisementManagerkapat");
}

void ResetAdsClassValues() {
  a_reklamiste::ResetClassValues();
}
