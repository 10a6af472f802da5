#pragma once

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// The sun: light from far away shining along its object's forward (+z). The first enabled
// light on an active object, in scene order, lights the world; further lights are not drawn.
// With shadows on, a shadow map covers the world in front of the camera out to
// shadowDistance.
class Light : public BehaviourOf<Light> {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1;
  bool shadows = true;
  float shadowStrength = 0.7f;  // 0 no shadow .. 1 only ambient light in the shade
  float shadowDistance = 60;    // metres from the camera that shadows reach

  static void Fields(FieldTable<Light>& t);

  // The way the light travels, in world space.
  Vec3 direction() const;
};

}  // namespace haul
