#pragma once

#include "haul/core/Math.h"

namespace haul {

// A straight line in the world, drawn over everything for tuning views (colliders, rays).
struct WorldLine {
  Vec3 from;  // metres, world space
  Vec3 to;
  Color color;
};

}  // namespace haul
