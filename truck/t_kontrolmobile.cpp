/*
 * Runs the wheel in two states. While it is free, Update looks for a finger landing on it and
 * springs the angle back; while it is held, Update follows that finger's id alone. Start must run
 * first, since the hit test, the turning and the drawing all share the square it sets.
 */
#include "truck/t_kontrolmobile.h"

#include <haul/core/Engine.h>

#include "truck/SteeringWheelTurn.h"

void t_kontrolmobile::Fields(haul::FieldTable<t_kontrolmobile>& t) {
  t.Field("deltaPivot", &t_kontrolmobile::deltaPivot)
      .Field("wheelFreeSpeed", &t_kontrolmobile::wheelFreeSpeed)
      .Field("wheelTexture", &t_kontrolmobile::wheelTexture)
      .Field("maximumAngle", &t_kontrolmobile::maximumAngle)
      .Field("wheelCenter", &t_kontrolmobile::wheelCenter)
      .Field("wheelTempAngle", &t_kontrolmobile::wheelTempAngle)
      .Field("wheelBeingHeld", &t_kontrolmobile::wheelBeingHeld)
      .Field("wheelPosition", &t_kontrolmobile::wheelPosition)
      .Field("touchId", &t_kontrolmobile::touchId)
      .Field("angle", &t_kontrolmobile::angle);
}

void t_kontrolmobile::Start() {
  wheelFreeSpeed = 600;
  wheelBeingHeld = false;
  const auto h = static_cast<float>(engine().screenHeight());
  // On a screen 720 high the top is at 720 - 360 - 5 = 355 and the side is about 369.
  wheelPosition = haul::Rect{5, h - h * 0.5f - 5, h / 1.95f, h / 1.95f};
  wheelCenter = steering::ScreenCentre(wheelPosition, h);
  angle = 0;
}

void t_kontrolmobile::Update() {
  const haul::InputSnapshot& input = engine().input();
  const float seconds = engine().time().deltaTime;
  if (!wheelBeingHeld) {
    const auto h = static_cast<float>(input.screenHeight);
    for (const haul::Touch& t : input.touches) {
      if (t.phase != haul::TouchPhase::Began) continue;
      // Touches count y from the bottom and the square from the top: at height 720, a touch at y
      // 100 is tested as 620.
      if (!wheelPosition.Contains(haul::Vec2(t.position.x, h - t.position.y))) continue;
      wheelBeingHeld = true;
      wheelTempAngle = steering::AngleFromUp(t.position - wheelCenter);
      touchId = t.fingerId;
    }
    steering::ReturnToCentre(angle, wheelFreeSpeed, seconds);
    return;
  }
  haul::Vec2 p(0, 0);
  for (const haul::Touch& t : input.touches) {
    if (t.fingerId != touchId) continue;
    p = t.position;
    // The finger's last position still turns the wheel below; the spring back starts with the next
    // Update.
    if (t.phase == haul::TouchPhase::Ended || t.phase == haul::TouchPhase::Canceled) wheelBeingHeld = false;
    break;
  }
  steering::Turn(angle, wheelTempAngle, p, wheelCenter, maximumAngle);
}

void t_kontrolmobile::OnGUI() {
  steering::DrawTurned(engine().gui(), wheelPosition, deltaPivot, angle, wheelTexture);
}
