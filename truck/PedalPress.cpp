/*
 * Turns one frame's input into a pedal's 0 or 1 and fades its picture to match, keeping nothing
 * between calls.
 */
#include "truck/PedalPress.h"

namespace {
constexpr float kReleasedAlpha = 0.42f;
constexpr float kPressedAlpha = 0.35f;
}  // namespace

std::int32_t PedalPress(const haul::InputSnapshot& input, haul::ScreenPicture* picture, haul::Key key) {
  constexpr haul::PressRule kHeld{haul::TouchPress::AnyPhase, haul::DesktopPress::ButtonHeld};
  const bool pressed = haul::PressesOn(picture, input, kHeld) > 0 || (!input.IsPhone() && input.KeyHeld(key));
  // Alpha is written on every call, so letting go needs no step of its own.
  if (picture) picture->color.a = pressed ? kPressedAlpha : kReleasedAlpha;
  return pressed ? 1 : 0;
}
