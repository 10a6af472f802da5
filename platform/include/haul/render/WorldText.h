#pragma once

#include <string>

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// Text standing in the world on its object, facing along the object's forward axis (the
// slogan on the truck's back panel).
class WorldText : public BehaviourOf<WorldText> {
 public:
  std::string text;
  std::int32_t fontSize = 48;   // pixels of the glyphs' texture
  float characterSize = 0.05f;  // metres of glyph height per font pixel
  Color color{1, 1, 1, 1};

  static void Fields(FieldTable<WorldText>& t);
};

}  // namespace haul
