#pragma once

#include <vector>

#include "haul/core/Math.h"
#include "levelcheck/LevelProblems.h"

namespace haul::levelcheck {

// The level is enclosed: one closed FenceLine has the truck, the trailer and the goal inside
// it, and every segment of every fence line has the solid collider the game builds for it.
// Read from the scene once it is awake, when the lines have built their parts.
void CheckFences(const SceneRoots& roots, LevelProblems& problems);

// Whether `p` lies inside the polygon (x/z points in order, the last joined to the first).
bool Inside(const std::vector<Vec2>& polygon, Vec2 p);

}  // namespace haul::levelcheck
