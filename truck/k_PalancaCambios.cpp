#include "truck/k_PalancaCambios.h"

#include <haul/core/Engine.h>
#include <haul/render/PicturePress.h>

void k_PalancaCambios::Fields(haul::FieldTable<k_PalancaCambios>& t) {
  t.Field("texturaReverse", &k_PalancaCambios::texturaReverse)
      .Field("gTexture", &k_PalancaCambios::gTexture)
      .Field("texturaForward", &k_PalancaCambios::texturaForward)
      .Field("palancaReversa", &k_PalancaCambios::palancaReversa);
}

void k_PalancaCambios::Update() {
  // A finger lifted over the lever moves it, every one of them; the mouse at its press.
  constexpr haul::PressRule kLever{haul::TouchPress::Ended, haul::DesktopPress::ButtonDown};
  for (int n = haul::PressesOn(gTexture, engine().input(), kLever); n > 0; --n) Toggle();
}

void k_PalancaCambios::Toggle() {
  palancaReversa = !palancaReversa;
  if (gTexture) gTexture->texture = palancaReversa ? texturaReverse : texturaForward;
}
