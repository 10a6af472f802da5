/*
 * Counts the presses on the lever's picture each frame and calls Toggle once for each, so an even
 * number leaves it as it was.
 */
#include "car/vites.h"

#include <haul/core/Engine.h>
#include <haul/render/PicturePress.h>

void vites::Fields(haul::FieldTable<vites>& t) {
  t.Field("texturaReverse", &vites::texturaReverse)
      .Field("gTexture", &vites::gTexture)
      .Field("texturaForward", &vites::texturaForward)
      .Field("palancaReversa", &vites::palancaReversa);
}

void vites::Update() {
  constexpr haul::PressRule kLever{haul::TouchPress::Ended, haul::DesktopPress::ButtonDown};
  for (int n = haul::PressesOn(gTexture, engine().input(), kLever); n > 0; --n) Toggle();
}

// The flag flips even without a picture; the texture only follows it.
void vites::Toggle() {
  if (palancaReversa) {
    palancaReversa = false;
    if (gTexture) gTexture->texture = texturaForward;
  } else {
    palancaReversa = true;
    if (gTexture) gTexture->texture = texturaReverse;
  }
}
