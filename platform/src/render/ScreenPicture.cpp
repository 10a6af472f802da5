/*
 * Lists a screen picture's fields by name and turns its anchor, inset and reference height into a
 * rectangle for a given screen size. The hit test measures against that rectangle at the engine's
 * current screen size.
 */
#include "haul/render/ScreenPicture.h"

#include "haul/core/Engine.h"

namespace haul {

void ScreenPicture::Fields(FieldTable<ScreenPicture>& t) {
  t.Field("texture", &ScreenPicture::texture)
      .Field("color", &ScreenPicture::color)
      .Field("pixelInset", &ScreenPicture::pixelInset)
      .Field("anchor", &ScreenPicture::anchor)
      .Field("depth", &ScreenPicture::depth)
      .Field("referenceHeight", &ScreenPicture::referenceHeight);
}

Rect ScreenPicture::ScreenRect(int screenWidth, int screenHeight) const {
  return AnchoredScreenRect(anchor, pixelInset, referenceHeight, screenWidth, screenHeight);
}

Rect ScreenPicture::ScreenRect() const {
  return ScreenRect(engine().screenWidth(), engine().screenHeight());
}

bool ScreenPicture::HitTest(Vec2 screenPoint) const {
  if (!isActiveAndEnabled()) return false;
  return ScreenRect().Contains(screenPoint);
}

// Returns a reference, so the empty fallback is static and outlives the call.
const std::string& ScreenPicture::pictureName() const {
  static const std::string kNone;
  return texture ? texture->name : kNone;
}

}  // namespace haul
