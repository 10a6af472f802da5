/*
 * Lists a world text's scene fields and scales its glyph pixels to metres.
 */
#include "haul/render/WorldText.h"

#include <algorithm>

namespace haul {

void WorldText::Fields(FieldTable<WorldText>& t) {
  t.Field("text", &WorldText::text)
      .Field("fontSize", &WorldText::fontSize)
      .Field("characterSize", &WorldText::characterSize)
      .Field("color", &WorldText::color)
      .Field("maxWidth", &WorldText::maxWidth)
      .Range(0, 1e4);
}

// A width limit can only shrink: characterSize 0.1, fontSize 40 and 80 glyph pixels give 0.05, but
// a 400-pixel line within maxWidth 10 gives 0.025.
float WorldText::MetresPerPixel(int glyphPixels, int linePixels) const {
  if (glyphPixels <= 0) return 0;
  const float natural = characterSize * static_cast<float>(fontSize) / static_cast<float>(glyphPixels);
  if (maxWidth <= 0 || linePixels <= 0) return natural;
  return std::min(natural, maxWidth / static_cast<float>(linePixels));
}

}  // namespace haul
