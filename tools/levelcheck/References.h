#pragma once

#include "haul/scene/ComponentRegistry.h"
#include "levelcheck/LevelProblems.h"

namespace haul::levelcheck {

// Every reference field of every behaviour in the scene points at something, but for the
// few that may be empty by design (the list in References.cpp).
void CheckReferences(const SceneRoots& roots, const ComponentRegistry& registry, LevelProblems& problems);

}  // namespace haul::levelcheck
