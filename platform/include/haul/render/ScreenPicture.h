#pragma once

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/core/Resources.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// A picture drawn flat on the screen: a pixel rectangle measured from an anchor point given
// in normalised screen coordinates (0..1, y up), a picture stretched over it and a tint.
// With a reference height the rectangle is given for a screen that many pixels high and
// grows or shrinks with the screen's height, so a layout keeps its proportions everywhere.
// The tint follows the old convention of screen pictures: grey 0.5 at alpha 0.5 shows the
// picture as it is (the tint counts twice), so a lower alpha makes it see-through.
class ScreenPicture : public BehaviourOf<ScreenPicture> {
 public:
  Picture texture;                      // empty: nothing drawn
  Color color{0.5f, 0.5f, 0.5f, 0.5f};  // tint
  Rect pixelInset{0, 0, 100, 100};      // pixels from the anchor, y up
  Vec2 anchor{0, 0};                    // normalised screen point the inset is measured from
  std::int32_t depth = 0;               // higher draws in front
  float referenceHeight = 0;            // pixels; 0: the inset is in the screen's own pixels

  static void Fields(FieldTable<ScreenPicture>& t);

  // The rectangle in screen pixels from the bottom left for a screen of that size.
  Rect ScreenRect(int screenWidth, int screenHeight) const;
  Rect ScreenRect() const;
  // True when the point (pixels from the bottom left) lies on the picture as it is shown
  // now; a hidden picture (disabled, or its object inactive) is never hit.
  bool HitTest(Vec2 screenPoint) const;
  const std::string& pictureName() const;
};

}  // namespace haul
