#pragma once

#include <vector>

#include "haul/core/Engine.h"
#include "haul/core/Math.h"
#include "haul/render/WorldLine.h"

namespace haul {

// A component that adds lines of its own to the tuning views (the F3 wireframe), beside the
// colliders the physics draws. A behaviour derives from it as well as from its Behaviour base;
// while the view is shown it asks every source that is enabled on an active object, once a
// frame. Nothing is drawn in the game itself.
class DebugLineSource {
 public:
  virtual ~DebugLineSource() = default;
  virtual void AddDebugLines(std::vector<WorldLine>& out) const = 0;

 protected:
  DebugLineSource() = default;
  DebugLineSource(const DebugLineSource&) = default;
  DebugLineSource& operator=(const DebugLineSource&) = default;
};

// The lines of every such source in the engine's scene, in scene order.
void CollectDebugLines(const Engine& engine, std::vector<WorldLine>& out);

// The outline a sphere shows in a wireframe view: a circle in each of the three axis planes.
void AddWireSphere(std::vector<WorldLine>& out, Vec3 centre, float radius, Color color);

}  // namespace haul
