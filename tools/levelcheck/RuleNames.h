#pragma once

#include "levelcheck/LevelProblems.h"

namespace haul::levelcheck {

// The objects the level's rules find by name, tag or class: the truck, the trailer with its
// goal part and its load, the ground, the level manager with a clock that can give every
// grade of stars, the forbidden zones and the goal, of which an active level has one.
// A reference these leave unset is the reference check's line, not this one's.
void CheckRuleNames(const SceneRoots& roots, LevelProblems& problems);

}  // namespace haul::levelcheck
