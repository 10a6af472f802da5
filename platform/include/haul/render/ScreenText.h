#pragma once

#include <string>

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/scene/FieldTable.h"

namespace haul {

enum class TextAlignment { Left, Center, Right };

// A line of text drawn flat on the screen at an anchor point in normalised screen
// coordinates (y up) plus a pixel offset.
class ScreenText : public BehaviourOf<ScreenText> {
 public:
  std::string text;
  Vec2 anchor{0, 0};          // normalised screen point
  Vec2 pixelOffset{0, 0};     // pixels from the anchor, y up
  std::int32_t fontSize = 0;  // pixels; 0 is the font's own size
  TextAlignment alignment = TextAlignment::Left;
  Color color{1, 1, 1, 1};
  bool bold = false;

  static void Fields(FieldTable<ScreenText>& t);
  Vec2 ScreenPosition(int screenWidth, int screenHeight) const;
};

}  // namespace haul
