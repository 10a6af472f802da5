/*
 * Runs a wheel that is either free or held. Start lays out the square and its centre, which Update
 * tests and measures against and OnGUI draws in. A press inside the square switches to held, and
 * turning begins on the next frame; letting go switches back, and the spring starts a frame later.
 */
#include "truck/t_kontrol.h"

#include <array>
#include <charconv>

#include <haul/core/Engine.h>

#include "truck/SteeringWheelTurn.h"

void t_kontrol::Fields(haul::FieldTable<t_kontrol>& t) {
  t.Field("kolguitext", &t_kontrol::kolguitext)
      .Field("deltaPivot", &t_kontrol::deltaPivot)
      .Field("wheelFreeSpeed", &t_kontrol::wheelFreeSpeed)
      .Field("wheelTexture", &t_kontrol::wheelTexture)
      .Field("wheelPosition", &t_kontrol::wheelPosition)
      .Field("wheelCenter", &t_kontrol::wheelCenter)
      .Field("wheelTempAngle", &t_kontrol::wheelTempAngle)
      .Field("maximumAngle", &t_kontrol::maximumAngle)
      .Field("angle", &t_kontrol::angle)
      .Field("wheelBeingHeld", &t_kontrol::wheelBeingHeld);
}

void t_kontrol::Start() {
  // Replaces the scene's speed, square, centre and angle; maximumAngle and deltaPivot keep the
  // scene's values.
  wheelFreeSpeed = 500;
  wheelBeingHeld = false;
  const auto h = static_cast<float>(engine().screenHeight());
  // On a screen 600 pixels tall this gives x 8, y 292 and a side of 300, leaving 8 pixels at the
  // left and bottom edges.
  wheelPosition = haul::Rect{8, h - h * 0.5f - 8, h * 0.5f, h * 0.5f};
  wheelCenter = steering::ScreenCentre(wheelPosition, h);
  angle = 0;
}

void t_kontrol::Update() {
  const haul::InputSnapshot& input = engine().input();
  const haul::Vec2 mouse = input.mousePosition;
  if (!wheelBeingHeld) {
    const auto h = static_cast<float>(input.screenHeight);
    // The mouse's y counts up from the bottom and the square's down from the top, hence the flip.
    if (input.mouseDown && wheelPosition.Contains(haul::Vec2(mouse.x, h - mouse.y))) {
      wheelBeingHeld = true;
      // Taken at the grab so that the first Turn measures only movement since the press.
      wheelTempAngle = steering::AngleFromUp(mouse - wheelCenter);
    }
    // The frame that lands the wheel on the centre leaves the text as it was.
    if (steering::ReturnToCentre(angle, wheelFreeSpeed, engine().time().deltaTime)) return;
  } else {
    steering::Turn(angle, wheelTempAngle, mouse, wheelCenter, maximumAngle);
    // A lost button-up (the window lost the pointer) lets go as well.
    if (input.mouseUp || !input.mouseHeld) wheelBeingHeld = false;
  }
  if (kolguitext) {
    std::array<char, 32> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), angle);
    // to_chars writes no terminating zero, so the returned end sets the string's length.
    kolguitext->text = error == std::errc() ? std::string(digits.data(), end) : std::string();
  }
}

void t_kontrol::OnGUI() {
  steering::DrawTurned(engine().gui(), wheelPosition, deltaPivot, angle, wheelTexture);
}
