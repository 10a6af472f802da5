#include "truck/k_PalancaCambios.h"

#include <haul/core/Engine.h>

void k_PalancaCambios::Fields(haul::FieldTable<k_PalancaCambios>& t) {
  t.Field("texturaReverse", &k_PalancaCambios::texturaReverse)
      .Field("gTexture", &k_PalancaCambios::gTexture)
      .Field("texturaForward", &k_PalancaCambios::texturaForward)
      .Field("palancaReversa", &k_PalancaCambios::palancaReversa);
}

void k_PalancaCambios::Update() {
  if (!gTexture) return;
  const haul::InputSnapshot& input = engine().input();
  if (input.IsPhone()) {
    for (const haul::Touch& t : input.touches)
      if (t.phase == haul::TouchPhase::Ended && gTexture->HitTest(t.position)) Toggle();
    return;
  }
  if (input.mouseDown && gTexture->HitTest(input.mousePosition)) Toggle();
}

void k_PalancaCambios::Toggle() {
  palancaReversa = !palancaReversa;
  if (gTexture) gTexture->texture = palancaReversa ? texturaReverse : texturaForward;
}
