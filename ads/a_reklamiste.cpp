/*
 * Decides from the stored counts, as a scene starts, whether an interstitial is wanted, then
 * creates one and asks for its load. It goes into a class-wide pointer, where
 * ShowSharedInterstitialWhenLoaded finds it, even from a later scene.
 */
#include "ads/a_reklamiste.h"

#include <haul/ads/AdvertisingService.h>
#include <haul/core/Engine.h>
#include <haul/prefs/PreferenceStore.h>

#include "ads/AttemptCount.h"
#include "shell/PrefKeys.h"

void a_reklamiste::ResetClassValues() {
  reklamObjesi.reset();
}

void a_reklamiste::Fields(haul::FieldTable<a_reklamiste>& t) {
  t.Field("ty_carp", &a_reklamiste::ty_carp);
}

void a_reklamiste::Start() {
  // With the key unset this gives 1, itself an advertising attempt, so a first run prepares an
  // interstitial.
  ty_carp = ReadAttemptCount(engine(), 1);
  // A signed remainder: -3 is a multiple of 3 as much as 3 is.
  if (!IsAdvertisingAttempt(ty_carp) && engine().prefs().GetInt(prefkeys::kCarpmaZxt, 0) % 3 != 0) return;
  haul::AdvertisingService* ads = haul::AdvertisingService::Find(engine());
  if (!ads) {
    engine().log().Warning("ads: no advertising service: no interstitial is prepared");
    return;
  }
  reklamObjesi = ads->CreateInterstitial(ads->ids().interstitialAdUnitId);
  reklamObjesi->LoadAd(ads->BuildRequest());
}
