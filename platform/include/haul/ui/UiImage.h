#pragma once

#include <array>
#include <cstdint>

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/core/Resources.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// A picture of the retained UI: laid out like a screen picture (a pixel rectangle from an
// anchor in normalised screen coordinates, y up, optionally given for a screen
// referenceHeight pixels high), but it can turn about the middle of its rectangle and it
// receives pointer presses, drags and releases (EventTrigger, UiEventSystem). Drawn with the
// screen pictures, by depth.
//
// The tint is a plain multiplier: white shows the picture as it is.
class UiImage : public BehaviourOf<UiImage> {
 public:
  Picture texture;                  // empty: nothing drawn, but still hit
  Color color{1, 1, 1, 1};          // tint
  Rect pixelInset{0, 0, 100, 100};  // pixels from the anchor, y up, before turning
  Vec2 anchor{0, 0};                // normalised screen point the inset is measured from
  std::int32_t depth = 0;           // higher draws in front and is hit first
  float referenceHeight = 0;        // pixels; 0: the inset is in the screen's own pixels
  float rotation = 0;               // degrees about the screen's z axis, counter-clockwise
  bool raycastTarget = true;        // false: pointer events pass through to what lies below

  static void Fields(FieldTable<UiImage>& t);

  // The rectangle before turning, in screen pixels from the bottom left.
  Rect ScreenRect(int screenWidth, int screenHeight) const;
  Rect ScreenRect() const;
  // The turned rectangle's corners in screen pixels from the bottom left: the corners that
  // were bottom left, top left, top right and bottom right before turning.
  std::array<Vec2, 4> Corners(int screenWidth, int screenHeight) const;
  std::array<Vec2, 4> Corners() const;
  // True when the point lies on the turned picture as it is shown now; a hidden picture
  // (disabled, or its object inactive) is never hit.
  bool HitTest(Vec2 screenPoint) const;
  const std::string& pictureName() const;
};

}  // namespace haul
