/*
 * Gathers debug lines by walking the scene tree depth first from the engine's roots, letting
 * active behaviours that are line sources append to one shared list. The list is never cleared
 * here, so a caller reusing it must empty it first.
 */
#include "haul/render/DebugLineSource.h"

#include <cmath>

namespace haul {

namespace {

// Enough for a circle a few metres across to look round on the screen.
constexpr int kCircleSegments = 24;

void Collect(const SceneObject& o, std::vector<WorldLine>& out) {
  // Returning before the children are visited leaves out the whole subtree.
  if (!o.activeSelf() || o.destroyed()) return;
  for (const auto& b : o.behaviours())
    if (b->isActiveAndEnabled())
      if (const auto* source = dynamic_cast<const DebugLineSource*>(b.get())) source->AddDebugLines(out);
  for (const auto& child : o.children()) Collect(*child, out);
}

}  // namespace

void CollectDebugLines(const Engine& engine, std::vector<WorldLine>& out) {
  for (const auto& root : engine.roots()) Collect(*root, out);
}

void AddWireSphere(std::vector<WorldLine>& out, Vec3 centre, float radius, Color color) {
  const Vec3 axes[3][2] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}}};
  for (const auto& [u, v] : axes) {
    Vec3 last = centre + u * radius;
    // Running up to and including 24 closes the circle; three circles add 72 lines.
    for (int i = 1; i <= kCircleSegments; ++i) {
      const float a = 2 * glm::pi<float>() * static_cast<float>(i) / kCircleSegments;
      const Vec3 next = centre + (u * std::cos(a) + v * std::sin(a)) * radius;
      out.push_back(WorldLine{last, next, color});
      last = next;
    }
  }
}

}  // namespace haul
