#pragma once

#include <haul/core/Math.h>

// The colours every level's scenery shares, so that the levels look like one game. The same
// table, with the prefabs' own, is in assets/prefabs/README.md.
namespace palette {

inline constexpr haul::Color kAsphalt{0.30f, 0.30f, 0.32f, 1};
inline constexpr haul::Color kMarking{0.92f, 0.92f, 0.88f, 1};
inline constexpr haul::Color kGalvanised{0.70f, 0.72f, 0.74f, 1};
inline constexpr haul::Color kGalvanisedDark{0.55f, 0.57f, 0.60f, 1};
inline constexpr haul::Color kConcrete{0.78f, 0.76f, 0.70f, 1};
inline constexpr haul::Color kConcreteDark{0.64f, 0.62f, 0.58f, 1};
inline constexpr haul::Color kHedge{0.22f, 0.42f, 0.18f, 1};
inline constexpr haul::Color kHedgeLight{0.30f, 0.50f, 0.22f, 1};

}  // namespace palette
