#include "trailer/k_BotonEngancharDesenganchar.h"

#include <haul/core/Engine.h>
#include <haul/render/ScreenPicture.h>

void k_BotonEngancharDesenganchar::Fields(haul::FieldTable<k_BotonEngancharDesenganchar>& t) {
  t.Field("engancheAcopladoScript", &k_BotonEngancharDesenganchar::engancheAcopladoScript);
}

void k_BotonEngancharDesenganchar::Update() {
  // The coupling hides this picture while the trailer is out of reach, and a hidden picture
  // is never hit.
  const auto* picture = object().GetComponent<haul::ScreenPicture>();
  if (!picture) return;
  const haul::InputSnapshot& input = engine().input();
  if (input.IsPhone()) {
    for (const haul::Touch& t : input.touches)
      if (t.phase == haul::TouchPhase::Began && picture->HitTest(t.position)) Press();
    return;
  }
  if (input.mouseDown && picture->HitTest(input.mousePosition)) Press();
}

void k_BotonEngancharDesenganchar::Press() {
  if (!engancheAcopladoScript) return;
  if (engancheAcopladoScript->enganchado)
    engancheAcopladoScript->Desenganchar();
  else if (engancheAcopladoScript->permitirEnganchar)
    engancheAcopladoScript->Enganchar();
}
