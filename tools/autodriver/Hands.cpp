#include "Hands.h"

#include <algorithm>
#include <cmath>

namespace autodriver {

haul::Vec2 Hands::Pixel(haul::Vec2 p) {
  return {std::round(p.x), std::round(p.y)};
}

void Hands::Touch(const Sink& sink, Finger& f, haul::TouchPhase phase, haul::Vec2 at) {
  at = Pixel(at);
  if (phase == haul::TouchPhase::Moved && f.down && at == f.at) return;  // stationary: no event
  sink(haul::InputEvent::TouchEvent(f.id, phase, at));
  f.at = at;
  f.down = phase == haul::TouchPhase::Began || phase == haul::TouchPhase::Moved;
}

bool Hands::Act(long long frame, const RigState& rig, const Wants& wants, const Sink& sink) {
  // The first frame lays the controls out; before it there is nothing to touch where it will be.
  if (frame < 1) return wants.tap == Tap::None;
  // Pedals: one finger each, moved over only when the last change is long enough ago.
  if (wants.pedal != pedal_ && frame - pedalChangedAt_ >= kPedalDwellFrames) {
    if (gasFinger_.down) Touch(sink, gasFinger_, haul::TouchPhase::Ended, gasFinger_.at);
    if (brakeFinger_.down) Touch(sink, brakeFinger_, haul::TouchPhase::Ended, brakeFinger_.at);
    if (wants.pedal == Pedal::Gas) Touch(sink, gasFinger_, haul::TouchPhase::Began, rig.gas.centre);
    if (wants.pedal == Pedal::Brake) Touch(sink, brakeFinger_, haul::TouchPhase::Began, rig.brake.centre);
    pedal_ = wants.pedal;
    pedalChangedAt_ = frame;
  }

  // The steering wheel: taken at the top of its rim once, then dragged round towards the
  // angle wanted. Turning the wheel anticlockwise means moving the finger anticlockwise.
  const float radius = rig.wheelRadius * 0.65f;
  if (!wheelFinger_.down) {
    fingerAngle_ = 0;
    Touch(sink, wheelFinger_, haul::TouchPhase::Began, rig.wheelCentre + haul::Vec2(0, radius));
    grabbedAt_ = frame;
  } else if (!rig.wheelHeld) {
    // The wheel did not take the finger (it was not ready yet): lift it and take it again.
    if (frame - grabbedAt_ > 2) Touch(sink, wheelFinger_, haul::TouchPhase::Ended, wheelFinger_.at);
  } else {
    const float step =
        std::clamp(-(wants.wheelAngle - rig.wheelAngle), -kFingerDegreesPerFrame, kFingerDegreesPerFrame);
    fingerAngle_ += step;
    const float a = fingerAngle_ * 3.14159265358979f / 180;
    Touch(sink, wheelFinger_, haul::TouchPhase::Moved,
          rig.wheelCentre + haul::Vec2(radius * std::sin(a), radius * std::cos(a)));
  }

  // Taps: a finger lands on the control and lifts a moment later.
  if (tapFinger_.down && frame - tapStartedAt_ >= kTapFrames)
    Touch(sink, tapFinger_, haul::TouchPhase::Ended, tapFinger_.at);
  if (wants.tap == Tap::None) return true;
  if (tapFinger_.down) return false;
  long long& last = wants.tap == Tap::Lever ? lastLeverTap_ : lastHitchTap_;
  const ControlSpot& spot = wants.tap == Tap::Lever ? rig.lever : rig.hitch;
  if (frame - last < kTapGapFrames || !spot.shown) return false;
  Touch(sink, tapFinger_, haul::TouchPhase::Began, spot.centre);
  tapStartedAt_ = frame;
  last = frame;
  return true;
}

}  // namespace autodriver
