#pragma once

#include "haul/input/InputSnapshot.h"
#include "haul/render/ScreenPicture.h"

namespace haul {

// Which touches press a picture: those beginning on it, those lifted over it, or any touch
// on it in whatever phase (held switches such as pedals).
enum class TouchPress { Began, Ended, AnyPhase };

// What presses a picture away from phones: the left button going down over it, the left
// button held over it, or the touches as on a phone (the mouse is finger 0 there).
enum class DesktopPress { ButtonDown, ButtonHeld, Touches };

struct PressRule {
  TouchPress touch = TouchPress::Began;
  DesktopPress desktop = DesktopPress::ButtonDown;
};

// How many times `picture` is pressed in this frame under `rule`: on a phone, one for every
// touch in a matching phase whose position hits it; elsewhere as the desktop rule says (at
// most one for the button). A missing or hidden picture is never pressed.
int PressesOn(const ScreenPicture* picture, const InputSnapshot& input, PressRule rule);

}  // namespace haul
