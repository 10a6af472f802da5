/*
 * Counts the presses on a picture in one input snapshot, by touch or mouse as the rule says.
 */
#include "haul/render/PicturePress.h"

namespace haul {

namespace {

bool PhaseCounts(TouchPhase phase, TouchPress rule) {
  switch (rule) {
    case TouchPress::Began:
      return phase == TouchPhase::Began;
    case TouchPress::Ended:
      return phase == TouchPhase::Ended;
    case TouchPress::AnyPhase:
      return true;
  }
  return false;
}

}  // namespace

int PressesOn(const ScreenPicture* picture, const InputSnapshot& input, PressRule rule) {
  if (!picture) return 0;
  // Phones go by touches whatever the desktop rule. Two fingers on the picture count as 2, whereas
  // the mouse gives at most 1.
  if (input.IsPhone() || rule.desktop == DesktopPress::Touches) {
    int presses = 0;
    for (const Touch& t : input.touches)
      if (PhaseCounts(t.phase, rule.touch) && picture->HitTest(t.position)) ++presses;
    return presses;
  }
  const bool button = rule.desktop == DesktopPress::ButtonDown ? input.mouseDown : input.mouseHeld;
  return button && picture->HitTest(input.mousePosition) ? 1 : 0;
}

}  // namespace haul
