#pragma once

#include "haul/core/Behaviour.h"
#include "haul/core/Transform.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// Keeps its object (a camera) behind a target at a follow distance and a height above it,
// looking at the target. Height and heading ease towards the target's rather than snapping,
// so the view swings smoothly after a turning vehicle. Runs after the frame's movement.
class FollowCamera : public BehaviourOf<FollowCamera> {
 public:
  static void Fields(FieldTable<FollowCamera>& t);

  Transform* target = nullptr;
  float distance = 10;        // metres behind the target, along the ground
  float height = 5;           // metres above the target
  float heightDamping = 2;    // 1/s: share of the height difference closed per second
  float rotationDamping = 3;  // 1/s: the same for the heading

  void Start() override { Snap(); }  // a level opens with the camera in place
  void LateUpdate() override;
  // Puts the camera where it is heading at once, without easing (a level's first frame).
  void Snap();
};

}  // namespace haul
