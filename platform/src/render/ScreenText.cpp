#include "haul/render/ScreenText.h"

namespace haul {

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
      .Field("bold", &ScreenText::bold);
}

Vec2 ScreenText::ScreenPosition(int screenWidth, int screenHeight) const {
  return Vec2(anchor.x * static_cast<float>(screenWidth), anchor.y * static_cast<float>(screenHeight)) +
         pixelOffset;
}

}  // namespace haul
