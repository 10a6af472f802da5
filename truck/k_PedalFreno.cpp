/*
 * Stores what PedalPress finds for its own picture and the S key; disabling clears it, so the
 * truck's brake torque drops to 0.
 */
#include "truck/k_PedalFreno.h"

#include <haul/core/Engine.h>
#include <haul/render/ScreenPicture.h>

#include "truck/PedalPress.h"

void k_PedalFreno::Fields(haul::FieldTable<k_PedalFreno>& t) {
  t.Field("brake", &k_PedalFreno::brake).Range(0, 1);
}

void k_PedalFreno::Update() {
  brake = PedalPress(engine().input(), object().GetComponent<haul::ScreenPicture>(), haul::Key::S);
}

void k_PedalFreno::OnDisable() {
  brake = 0;
}
