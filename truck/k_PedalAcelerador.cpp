/*
 * Stores what PedalPress finds for its own picture and the W key each frame; disabling clears the
 * value, which k_CamionManejo multiplies into the motor torque.
 */
#include "truck/k_PedalAcelerador.h"

#include <haul/core/Engine.h>
#include <haul/render/ScreenPicture.h>

#include "truck/PedalPress.h"

void k_PedalAcelerador::Fields(haul::FieldTable<k_PedalAcelerador>& t) {
  t.Field("forward", &k_PedalAcelerador::forward).Range(0, 1);
}

void k_PedalAcelerador::Update() {
  forward = PedalPress(engine().input(), object().GetComponent<haul::ScreenPicture>(), haul::Key::W);
}

void k_PedalAcelerador::OnDisable() {
  forward = 0;
}
