#include "truck/PedalPress.h"

namespace {
constexpr float kReleasedAlpha = 0.42f;
constexpr float kPressedAlpha = 0.35f;
}  // namespace

std::int32_t PedalPress(const haul::InputSnapshot& input, haul::ScreenPicture* picture, haul::Key key) {
  std::int32_t pressed = 0;
  if (picture) picture->color.a = kReleasedAlpha;
  const auto press = [&] {
    pressed = 1;
    if (picture) picture->color.a = kPressedAlpha;
  };
  if (input.IsPhone()) {
    for (const haul::Touch& t : input.touches)
      if (picture && picture->HitTest(t.position)) press();
    return pressed;
  }
  if (input.mouseHeld && picture && picture->HitTest(input.mousePosition)) press();
  if (input.KeyHeld(key)) press();
  return pressed;
}
