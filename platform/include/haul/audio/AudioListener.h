#pragma once

#include "haul/core/Behaviour.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// The ears of the scene, put on the camera object. Of several, the active and enabled one
// nearest the scene root is heard through (the first in scene order among equals); with
// none, the listener stands at the origin looking along +z.
class AudioListener : public BehaviourOf<AudioListener> {
 public:
  static void Fields(FieldTable<AudioListener>& t);
};

}  // namespace haul
