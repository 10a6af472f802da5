#pragma once

#include <haul/core/Behaviour.h>
#include <haul/core/SceneObject.h>
#include <haul/render/PicturePress.h>
#include <haul/render/ScreenPicture.h>

// How many times the screen picture on a menu behaviour's own object is pressed in this
// frame: on a phone every touch that begins on it, elsewhere the left button going down
// over it. An object without a picture is never pressed.
inline int MenuPresses(const haul::Behaviour& behaviour, const haul::InputSnapshot& input) {
  constexpr haul::PressRule kTap{haul::TouchPress::Began, haul::DesktopPress::ButtonDown};
  return haul::PressesOn(behaviour.object().GetComponent<haul::ScreenPicture>(), input, kTap);
}
