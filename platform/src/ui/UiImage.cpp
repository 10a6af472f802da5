/*
 * Places an image on the screen and tests points against it. ScreenRect turns the anchor and pixel
 * inset into an unrotated rectangle; Corners and HitTest both rotate about that rectangle's
 * centre, so the outline and the hit area agree.
 */
#include "haul/ui/UiImage.h"

#include <cmath>

#include "haul/core/Engine.h"

namespace haul {

namespace {

// `p` turned by `degrees` counter-clockwise about `pivot`.
Vec2 Turned(Vec2 p, Vec2 pivot, float degrees) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r), s = std::sin(r);
  // At 90 degrees, a point one unit along x from the pivot, (1, 0), becomes (0, 1).
  const Vec2 d = p - pivot;
  return pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

}  // namespace

void UiImage::Fields(FieldTable<UiImage>& t) {
  t.Field("texture", &UiImage::texture)
      .Field("color", &UiImage::color)
      .Field("pixelInset", &UiImage::pixelInset)
      .Field("anchor", &UiImage::anchor)
      .Field("depth", &UiImage::depth)
      .Field("referenceHeight", &UiImage::referenceHeight)
      .Range(0, 1e6)
      .Field("rotation", &UiImage::rotation)
      .Range(-1e6, 1e6)
      .Field("raycastTarget", &UiImage::raycastTarget);
}

Rect UiImage::ScreenRect(int screenWidth, int screenHeight) const {
  return AnchoredScreenRect(anchor, pixelInset, referenceHeight, screenWidth, screenHeight);
}

Rect UiImage::ScreenRect() const {
  return ScreenRect(engine().screenWidth(), engine().screenHeight());
}

std::array<Vec2, 4> UiImage::Corners(int screenWidth, int screenHeight) const {
  const Rect r = ScreenRect(screenWidth, screenHeight);
  const Vec2 pivot(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  // The corners run (x, y), (x, y + height), (x + width, y + height), (x + width, y): a walk round
  // the edge, not row by row.
  return {Turned(Vec2(r.x, r.y), pivot, rotation), Turned(Vec2(r.x, r.y + r.height), pivot, rotation),
          Turned(Vec2(r.x + r.width, r.y + r.height), pivot, rotation),
          Turned(Vec2(r.x + r.width, r.y), pivot, rotation)};
}

std::array<Vec2, 4> UiImage::Corners() const {
  return Corners(engine().screenWidth(), engine().screenHeight());
}

bool UiImage::HitTest(Vec2 screenPoint) const {
  if (!isActiveAndEnabled()) return false;
  const Rect r = ScreenRect();
  // Turned back into the rectangle's own frame, the point meets the plain rectangle test.
  const Vec2 pivot(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  return r.Contains(Turned(screenPoint, pivot, -rotation));
}

const std::string& UiImage::pictureName() const {
  // The method returns a reference, so the empty name for a missing texture must outlive the call.
  static const std::string kNone;
  return texture ? texture->name : kNone;
}

}  // namespace haul
