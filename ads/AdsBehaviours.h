#pragma once

#include <haul/scene/ComponentRegistry.h>

// The behaviours that decide when interstitials are prepared and shown and the banner is on.
void RegisterAdsBehaviours(haul::ComponentRegistry& registry);
// Their class-wide values back to where a fresh process starts.
void ResetAdsClassValues();
