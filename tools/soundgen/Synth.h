#pragma once

#include <cstdint>
#include <vector>

#include "soundgen/Recipe.h"

namespace haul::soundgen {

// Renders a recipe to 16-bit samples, round(duration × sampleRate) of them. The same recipe
// always gives the same samples: noise comes from fixed seeds.
std::vector<std::int16_t> Render(const Recipe& recipe);

}  // namespace haul::soundgen
