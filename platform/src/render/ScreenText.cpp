/*
 * Lists a screen text's fields and turns its anchor, offset and font size into pixels, scaling by
 * screen height.
 */
#include "haul/render/ScreenText.h"

namespace haul {

namespace {
constexpr float kDefaultFontSize = 16;  // pixels

// A referenceHeight of 720 on a screen 1080 high gives 1.5; zero or less leaves pixel sizes
// unscaled.
float PixelScale(float referenceHeight, int screenHeight) {
  return referenceHeight > 0 ? static_cast<float>(screenHeight) / referenceHeight : 1.0f;
}
}  // namespace

void ScreenText::Fields(FieldTable<ScreenText>& t) {
  t.Field("text", &ScreenText::text)
      .Field("anchor", &ScreenText::anchor)
      .Field("pixelOffset", &ScreenText::pixelOffset)
      .Field("fontSize", &ScreenText::fontSize)
      .Enum("alignment", &ScreenText::alignment,
            {{"left", static_cast<int>(TextAlignment::Left)},
             {"center", static_cast<int>(TextAlignment::Center)},
             {"right", static_cast<int>(TextAlignment::Right)}})
      .Enum("verticalAlignment", &ScreenText::verticalAlignment,
            {{"upper", static_cast<int>(TextVerticalAlignment::Upper)},
             {"middle", static_cast<int>(TextVerticalAlignment::Middle)},
             {"lower", static_cast<int>(TextVerticalAlignment::Lower)}})
      .Field("color", &ScreenText::color)
      .Field("bold", &ScreenText::bold)
      .Field("referenceHeight", &ScreenText::referenceHeight);
}

// The anchor is a fraction of the screen, while the offset scales by height on both axes, so a
// wider screen does not stretch it.
Vec2 ScreenText::ScreenPosition(int screenWidth, int screenHeight) const {
  return Vec2(anchor.x * static_cast<float>(screenWidth), anchor.y * static_cast<float>(screenHeight)) +
         pixelOffset * PixelScale(referenceHeight, screenHeight);
}

// A fontSize of zero or less means the default, which is scaled too.
float ScreenText::ScreenFontSize(int screenHeight) const {
  const float size = fontSize > 0 ? static_cast<float>(fontSize) : kDefaultFontSize;
  return size * PixelScale(referenceHeight, screenHeight);
}

}  // namespace haul
