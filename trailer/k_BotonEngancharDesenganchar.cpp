#include "trailer/k_BotonEngancharDesenganchar.h"

#include <haul/core/Engine.h>
#include <haul/render/PicturePress.h>
#include <haul/render/ScreenPicture.h>

void k_BotonEngancharDesenganchar::Fields(haul::FieldTable<k_BotonEngancharDesenganchar>& t) {
  t.Field("engancheAcopladoScript", &k_BotonEngancharDesenganchar::engancheAcopladoScript);
}

void k_BotonEngancharDesenganchar::Update() {
  // The coupling hides this picture while the trailer is out of reach, and a hidden picture
  // is never hit.
  const auto* picture = object().GetComponent<haul::ScreenPicture>();
  for (int n = haul::PressesOn(picture, engine().input(), haul::PressRule{}); n > 0; --n) Press();
}

void k_BotonEngancharDesenganchar::Press() {
  if (!engancheAcopladoScript) return;
  if (engancheAcopladoScript->enganchado)
    engancheAcopladoScript->Desenganchar();
  else if (engancheAcopladoScript->permitirEnganchar)
    engancheAcopladoScript->Enganchar();
}
