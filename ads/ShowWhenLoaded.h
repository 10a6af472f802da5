#pragma once

#include <haul/core/Routine.h>

// The show routine of the result buttons' shower and of the pause menu: shows the shared
// interstitial of a_reklamiste as soon as it reports loaded, asking once a frame with no
// limit, and ends; it ends at once when no interstitial was ever prepared. Like every routine
// it also ends with the object that runs it (a scene change, say). The first question is
// asked as it starts, so an interstitial already loaded is shown in that same frame.
haul::Routine ShowSharedInterstitialWhenLoaded();
