#pragma once

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// Slides the picture of its object's material (a mesh renderer's first, else a run-time
// mesh's) across the surface: the texture offset is the game time times the speeds, so it
// moves steadily, stands still while the game is paused, and picks up where it was after.
class ScrollUV : public haul::BehaviourOf<ScrollUV> {
 public:
  float scrollSpeed_X = 0.5f;  // pictures per second across
  float scrollSpeed_Y = 0.5f;  // pictures per second up

  static void Fields(haul::FieldTable<ScrollUV>& t);

  void Start() override;
  void Update() override;
};
