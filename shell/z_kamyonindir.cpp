/*
 * On phones, opens the store page for productId once for each press on the object's picture that
 * PressesOn counts in a frame; on other devices Update returns before it looks for one.
 */
#include "shell/z_kamyonindir.h"

#include <haul/core/Engine.h>
#include <haul/render/PicturePress.h>
#include <haul/render/ScreenPicture.h>

void z_kamyonindir::ResetClassValues() {
  productId.clear();
}

void z_kamyonindir::Fields(haul::FieldTable<z_kamyonindir>&) {}

void z_kamyonindir::Update() {
  const haul::InputSnapshot& input = engine().input();
  if (!input.IsPhone()) return;
  constexpr haul::PressRule kTap{haul::TouchPress::Began, haul::DesktopPress::Touches};
  const int presses = haul::PressesOn(object().GetComponent<haul::ScreenPicture>(), input, kTap);
  for (int n = 0; n < presses; ++n) engine().OpenURL("market://details?id=" + productId);
}
