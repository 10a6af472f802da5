#pragma once

#include <string>

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/scene/FieldTable.h"

namespace haul {

enum class TextAlignment { Left, Center, Right };
enum class TextVerticalAlignment { Upper, Middle, Lower };

// A line of text drawn flat on the screen at an anchor point in normalised screen
// coordinates (y up) plus a pixel offset. The point is where the text hangs from: alignment
// puts the point at the text's left end, centre or right end; verticalAlignment at the top of
// the line (upper), its middle, or its bottom (lower, the lowest descender). Several lines
// (split at "\n") stack downwards and align as one block. Screen texts are drawn over the
// screen pictures, in scene order. With a reference height the offset and the font size are
// given for a screen that many pixels high and scale with the screen's height, as a screen
// picture's rectangle does.
class ScreenText : public BehaviourOf<ScreenText> {
 public:
  std::string text;
  Vec2 anchor{0, 0};          // normalised screen point
  Vec2 pixelOffset{0, 0};     // pixels from the anchor, y up
  std::int32_t fontSize = 0;  // pixels; 0 is 16
  TextAlignment alignment = TextAlignment::Left;
  TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Upper;
  Color color{1, 1, 1, 1};
  bool bold = false;
  float referenceHeight = 0;  // pixels; 0: offset and font size are in the screen's own pixels

  static void Fields(FieldTable<ScreenText>& t);
  Vec2 ScreenPosition(int screenWidth, int screenHeight) const;
  // The font size in the screen's pixels, the default size for a font size of 0.
  float ScreenFontSize(int screenHeight) const;
};

}  // namespace haul
