#pragma once

#include "haul/core/Math.h"

namespace haul {

class Collider;

// Where a wheel touches the ground, as of the last physics step.
struct WheelHit {
  Vec3 point{0, 0, 0};        // metres, world: the contact patch
  Vec3 normal{0, 0, 0};       // world
  Vec3 forwardDir{0, 0, 0};   // world: where the tyre rolls, along the ground
  Vec3 sidewaysDir{0, 0, 0};  // world: the tyre's right, along the ground
  float force = 0;            // newtons: the load the suspension carries
  // Positive when the tyre turns faster than the ground passes under it (driving), negative
  // when slower (braking); a ratio of speeds.
  float forwardSlip = 0;
  // Positive when the contact patch slides to the tyre's right; the tangent of the slip angle.
  float sidewaysSlip = 0;
  Collider* collider = nullptr;  // the ground
};

}  // namespace haul
