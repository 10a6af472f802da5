/*
 * Does the wheel's arithmetic on values the caller owns: Turn while held, ReturnToCentre while
 * free, DrawTurned for the picture. The caller must set lastPointerAngle at the grab, or the first
 * Turn adds a jump.
 */
#include "truck/SteeringWheelTurn.h"

#include <algorithm>
#include <cmath>

namespace steering {

namespace {
constexpr float kDeadZone = 20;  // pixels around the centre that do not turn the wheel
}

float AngleFromUp(haul::Vec2 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length < 1e-15f) return 0;
  // Rounding can push the quotient just past 1, where acos gives NaN.
  const float c = std::clamp(v.y / length, -1.0f, 1.0f);
  return std::acos(c) * 57.29578f;
}

void Turn(float& angle, float& lastPointerAngle, haul::Vec2 pointer, haul::Vec2 center, float maximum) {
  const haul::Vec2 v = pointer - center;
  const float a = AngleFromUp(v);
  if (std::sqrt(v.x * v.x + v.y * v.y) > kDeadZone) {
    const float d = a - lastPointerAngle;
    // Moving from 30 to 40 degrees adds 10 on the left half and takes 10 away on the right.
    angle += pointer.x <= center.x ? d : -d;
  }
  if (angle > maximum) angle = maximum;
  if (angle < -maximum) angle = -maximum;
  // Stored inside the dead zone too, so leaving it does not add the angle swept there.
  lastPointerAngle = a;
}

bool ReturnToCentre(float& angle, float speed, float seconds) {
  if (angle == 0) return false;
  const float step = speed * seconds;
  // With 3 degrees left and a step of 10 the last lines run and return true; with exactly 10 left
  // the angle also reaches 0, but the result is false.
  if (std::abs(step) <= std::abs(angle)) {
    angle += angle <= 0 ? step : -step;
    return false;
  }
  angle = 0;
  return true;
}

haul::Vec2 ScreenCentre(haul::Rect square, float screenHeight) {
  return haul::Vec2(square.x + square.width * 0.5f, screenHeight - square.y - square.height * 0.5f);
}

void DrawTurned(haul::Gui& gui, haul::Rect square, haul::Vec2 pivotOffset, float angle,
                const haul::Picture& picture) {
  const haul::GuiMatrix saved = gui.matrix;
  const haul::Vec2 pivot(square.x + square.width * 0.5f + pivotOffset.x,
                         square.y + square.height * 0.5f + pivotOffset.y);
  // A GUI rotation turns clockwise for positive degrees.
  gui.RotateAroundPivot(-angle, pivot);
  gui.DrawPicture(square, picture);
  gui.matrix = saved;
}

}  // namespace steering
