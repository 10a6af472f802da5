/*
 * Loads main_menu2 once for each press MenuPresses counts in a frame; off phones it does nothing.
 */
#include "shell/z_sonraki.h"

#include <haul/core/Engine.h>

#include "shell/MenuPress.h"

void z_sonraki::Fields(haul::FieldTable<z_sonraki>&) {}

void z_sonraki::Update() {
  const haul::InputSnapshot& input = engine().input();
  if (!input.IsPhone()) return;
  for (int n = MenuPresses(*this, input); n > 0; --n) engine().LoadScene("main_menu2");
}
