/*
 * Asks for the scene named in hangisi once per press counted in a frame; the field rule reports an
 * empty name.
 */
#include "shell/k_digersayfa.h"

#include <haul/core/Engine.h>

#include "shell/MenuPress.h"

void k_digersayfa::Fields(haul::FieldTable<k_digersayfa>& t) {
  t.Field("hangisi", &k_digersayfa::hangisi).Rule("hangisi", [](const k_digersayfa& d) {
    return d.hangisi.empty() ? std::string("names no scene to open") : std::string();
  });
}

void k_digersayfa::Update() {
  for (int n = MenuPresses(*this, engine().input()); n > 0; --n) engine().LoadScene(hangisi);
}
