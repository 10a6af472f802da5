/*
 * Sets brake afresh every frame and zeroes it on disabling, where a held press would otherwise
 * linger.
 */
#include "car/fren.h"

#include <haul/core/Engine.h>

#include "car/CarPedal.h"

void fren::Fields(haul::FieldTable<fren>& t) {
  t.Field("brake", &fren::brake).Range(0, 1).Field("guitexture_pause", &fren::guitexture_pause);
}

void fren::Update() {
  brake = CarPedalPress(engine().input(), guitexture_pause, haul::Key::S);
}

void fren::OnDisable() {
  brake = 0;
}
