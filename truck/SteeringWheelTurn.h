#pragma once

#include <haul/core/Math.h>
#include <haul/core/Resources.h>
#include <haul/gui/Gui.h>

// The pieces both steering wheels share: the turn a finger or the pointer gives the wheel,
// and the spring back to the centre.
namespace steering {

// Unsigned angle in degrees (0 to 180) between straight up and `v`; 0 for a zero vector.
float AngleFromUp(haul::Vec2 v);

// One held frame: the wheel turns by the change of the pointer's unsigned angle seen from
// `center`, added on the left half and taken away on the right, so a clockwise move lowers
// the angle on both; within `deadZone` pixels of the centre it does not turn. Limits the
// angle to +-`maximum` and remembers the pointer's angle in `lastPointerAngle`.
void Turn(float& angle, float& lastPointerAngle, haul::Vec2 pointer, haul::Vec2 center, float maximum);

// One free frame: back towards 0 by `speed` x `seconds`, landing exactly on 0. True when this
// frame brought it to 0 from a remainder smaller than the step.
bool ReturnToCentre(float& angle, float speed, float seconds);

// The centre of a GUI square (origin top left) as a screen point (origin bottom left) on a
// screen `screenHeight` pixels tall.
haul::Vec2 ScreenCentre(haul::Rect square, float screenHeight);

// The wheel's picture over `square`, turned by `angle` (counter-clockwise positive) about
// the square's centre moved by `pivotOffset`; the GUI matrix is left as it was.
void DrawTurned(haul::Gui& gui, haul::Rect square, haul::Vec2 pivotOffset, float angle,
                const haul::Picture& picture);

}  // namespace steering
