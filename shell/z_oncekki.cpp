/*
 * Loads the scene main_menu once for each press MenuPresses counts in the frame, on phones only.
 */
#include "shell/z_oncekki.h"

#include <haul/core/Engine.h>

#include "shell/MenuPress.h"

void z_oncekki::Fields(haul::FieldTable<z_oncekki>&) {}

void z_oncekki::Update() {
  const haul::InputSnapshot& input = engine().input();
  if (!input.IsPhone()) return;
  for (int n = MenuPresses(*this, input); n > 0; --n) engine().LoadScene("main_menu");
}
