/*
 * Walks the tree of objects from its own one down, adding two wire spheres for each.
 */
#include "level/waypointManager.h"

#include <haul/core/SceneObject.h>

namespace {

const haul::Color kGreen{0, 1, 0, 1};

void Spheres(const haul::SceneObject& o, std::vector<haul::WorldLine>& out) {
  const haul::Vec3 at = o.transform().position();
  haul::AddWireSphere(out, at, 1.0f, kGreen);
  haul::AddWireSphere(out, at, 0.5f, kGreen);
  // Parent first, then each child's whole subtree, however deep.
  for (const auto& child : o.children()) Spheres(*child, out);
}

}  // namespace

void waypointManager::AddDebugLines(std::vector<haul::WorldLine>& out) const {
  Spheres(object(), out);
}
