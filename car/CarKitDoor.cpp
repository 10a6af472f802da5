/*
 * Looks at the frame's input in each Update and asks the engine for sceneName, which a scene rule
 * keeps from being empty.
 */
#include "car/CarKitDoor.h"

#include <haul/core/Engine.h>
#include <haul/render/PicturePress.h>
#include <haul/render/ScreenPicture.h>

void CarKitDoor::Fields(haul::FieldTable<CarKitDoor>& t) {
  t.Field("sceneName", &CarKitDoor::sceneName)
      .Field("backKey", &CarKitDoor::backKey)
      .Rule("sceneName", [](const CarKitDoor& d) -> std::string {
        return d.sceneName.empty() ? "names no scene to open" : "";
      });
}

void CarKitDoor::Update() {
  const haul::InputSnapshot& input = engine().input();
  constexpr haul::PressRule kTap{haul::TouchPress::Began, haul::DesktopPress::ButtonDown};
  // Both press rules react to the start of a press, so holding the button does not ask for the
  // scene again.
  const bool pressed = haul::PressesOn(object().GetComponent<haul::ScreenPicture>(), input, kTap) > 0;
  if (pressed || (backKey && input.KeyDown(haul::Key::Escape))) engine().LoadScene(sceneName);
}
