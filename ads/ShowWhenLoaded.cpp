/*
 * Polls the shared interstitial from a coroutine until it can be shown or there is none.
 */
#include "ads/ShowWhenLoaded.h"

#include "ads/a_reklamiste.h"

haul::Routine ShowSharedInterstitialWhenLoaded() {
  for (;;) {
    // Fetched again after each wait: a_reklamiste may replace or reset it between frames, and a
    // raw pointer kept across the wait could dangle.
    haul::Interstitial* ad = a_reklamiste::reklamObjesi.get();
    if (!ad) co_return;
    if (ad->IsLoaded()) {
      ad->Show();
      co_return;
    }
    co_await haul::NextFrame{};
  }
}
