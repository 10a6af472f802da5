#pragma once

#include <string>

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// Text standing in the world on its object (the slogan on the truck's back panel): centred on
// the object, running along its +x and up its +y, and readable from the object's -z side, so
// it reads left to right for a viewer behind the object looking along its forward (+z). From
// the front it is not drawn. The object's scale applies.
class WorldText : public BehaviourOf<WorldText> {
 public:
  std::string text;
  std::int32_t fontSize = 48;   // pixels of the glyphs' texture
  float characterSize = 0.05f;  // metres per font pixel: a line stands about fontSize * characterSize
  Color color{1, 1, 1, 1};

  static void Fields(FieldTable<WorldText>& t);
};

}  // namespace haul
