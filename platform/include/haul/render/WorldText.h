#pragma once

#include <string>

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// Text standing in the world on its object (the slogan on the truck's back panel): centred on
// the object, running along its +x and up its +y, and readable from the object's -z side, so
// it reads left to right for a viewer behind the object looking along its forward (+z). From
// the front it is not drawn. The object's scale applies. A line longer than maxWidth is drawn
// smaller, keeping its shape, so a long slogan stays on its panel.
class WorldText : public BehaviourOf<WorldText> {
 public:
  std::string text;
  std::int32_t fontSize = 48;   // pixels of the glyphs' texture
  float characterSize = 0.05f;  // metres per font pixel: a line stands about fontSize * characterSize
  Color color{1, 1, 1, 1};
  float maxWidth = 0;  // metres (before the object's scale); 0: no limit

  static void Fields(FieldTable<WorldText>& t);

  // Metres per pixel of the text drawn with glyphs `glyphPixels` high, for a line that comes
  // out `linePixels` wide: characterSize at fontSize, less when the line would pass maxWidth.
  float MetresPerPixel(int glyphPixels, int linePixels) const;
};

}  // namespace haul
