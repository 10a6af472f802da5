/*
 * Turns one frame's touches, mouse and keys into a 0 or 1 for a pedal.
 */
#include "car/CarPedal.h"

#include <haul/render/PicturePress.h>

namespace {
constexpr float kReleasedAlpha = 0.42f;
constexpr float kPressedAlpha = 0.35f;
}  // namespace

std::int32_t CarPedalPress(const haul::InputSnapshot& input, haul::ScreenPicture* picture, haul::Key key) {
  // The released look is set afresh on every call, so the pressed look has to be renewed each
  // frame while a touch lasts.
  if (picture) picture->color.a = kReleasedAlpha;
  if (input.IsPhone()) {
    constexpr haul::PressRule kAnyTouch{haul::TouchPress::AnyPhase, haul::DesktopPress::Touches};
    if (haul::PressesOn(picture, input, kAnyTouch) == 0) return 0;
    picture->color.a = kPressedAlpha;
    return 1;
  }
  constexpr haul::PressRule kHeldButton{haul::TouchPress::AnyPhase, haul::DesktopPress::ButtonHeld};
  return haul::PressesOn(picture, input, kHeldButton) > 0 || input.KeyHeld(key) ? 1 : 0;
}
