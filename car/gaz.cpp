/*
 * Sets forward afresh every frame and zeroes it on disabling, where a held press would otherwise
 * linger.
 */
#include "car/gaz.h"

#include <haul/core/Engine.h>

#include "car/CarPedal.h"

void gaz::Fields(haul::FieldTable<gaz>& t) {
  t.Field("forward", &gaz::forward).Range(0, 1).Field("guitexture_pause", &gaz::guitexture_pause);
}

void gaz::Update() {
  forward = CarPedalPress(engine().input(), guitexture_pause, haul::Key::W);
}

void gaz::OnDisable() {
  forward = 0;
}
