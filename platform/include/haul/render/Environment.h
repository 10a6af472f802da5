#pragma once

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// The scene's air and sky: ambient light, the sky gradient cameras clear to, and linear fog
// into the horizon. The first enabled one on an active object counts; a scene without one
// gets these defaults.
class Environment : public BehaviourOf<Environment> {
 public:
  Color ambientColor{0.42f, 0.45f, 0.50f, 1};     // light every surface gets, sun or shade
  Color skyTopColor{0.26f, 0.47f, 0.80f, 1};      // straight up
  Color skyHorizonColor{0.72f, 0.82f, 0.92f, 1};  // at the horizon
  Color groundColor{0.42f, 0.40f, 0.36f, 1};      // below the horizon, where nothing is drawn
  bool fog = false;
  Color fogColor{0.72f, 0.82f, 0.92f, 1};
  float fogStart = 60;  // metres from the camera where fog begins
  float fogEnd = 400;   // metres where it hides everything

  static void Fields(FieldTable<Environment>& t);
};

}  // namespace haul
