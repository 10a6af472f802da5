#pragma once

#include <vector>

#include <haul/core/Behaviour.h>
#include <haul/render/DebugLineSource.h>
#include <haul/scene/FieldTable.h>

// Shows a loop of waypoints in the wireframe view (F3): green spheres of radius 1 and 0.5 at
// its object and at every object below it. It does nothing in the game itself.
class waypointManager : public haul::BehaviourOf<waypointManager>, public haul::DebugLineSource {
 public:
  static void Fields(haul::FieldTable<waypointManager>&) {}

  void AddDebugLines(std::vector<haul::WorldLine>& out) const override;
};
