#pragma once

#include <functional>
#include <vector>

#include "RigState.h"
#include "haul/input/InputEvent.h"

// A person's hands on the phone's driving screen. The driver says what it wants each frame
// (a pedal, a steering wheel angle, a tap); the hands turn that into touches a person could
// make: a pedal changes at most about four times a second, a tap lasts a tenth of a second
// and the same control is not tapped again within a third of one, and one finger stays on
// the steering wheel and turns it by dragging round its rim at a hand's pace.
namespace autodriver {

enum class Pedal { None, Gas, Brake };
enum class Tap { None, Lever, Hitch };

struct Wants {
  Pedal pedal = Pedal::None;
  float wheelAngle = 0;  // degrees, the wheel's own sense (anticlockwise positive)
  Tap tap = Tap::None;
};

class Hands {
 public:
  static constexpr int kPedalDwellFrames = 14;        // at 60 frames a second: under 5 changes a second
  static constexpr int kTapFrames = 6;                // finger down this long
  static constexpr int kTapGapFrames = 20;            // between two taps of one control
  static constexpr float kFingerDegreesPerFrame = 6;  // 360 degrees a second round the rim

  using Sink = std::function<void(const haul::InputEvent&)>;

  // The events of frame `frame` for what the driver wants, given what the screen shows.
  // Returns false for a tap it could not make yet (too soon after the last).
  bool Act(long long frame, const RigState& rig, const Wants& wants, const Sink& sink);
  // A tap that is under way (its finger not yet lifted).
  bool tapping() const { return tapFinger_.down; }
  Pedal pedal() const { return pedal_; }

 private:
  struct Finger {
    int id;
    bool down = false;
    haul::Vec2 at{0, 0};
  };
  static void Touch(const Sink& sink, Finger& f, haul::TouchPhase phase, haul::Vec2 at);
  static haul::Vec2 Pixel(haul::Vec2 p);

  Finger gasFinger_{1}, brakeFinger_{2}, wheelFinger_{3}, tapFinger_{4};
  Pedal pedal_ = Pedal::None;
  long long pedalChangedAt_ = -1000;
  long long tapStartedAt_ = -1000;
  long long lastLeverTap_ = -1000, lastHitchTap_ = -1000;
  long long grabbedAt_ = -1000;
  float fingerAngle_ = 0;  // degrees clockwise from the top of the wheel
};

}  // namespace autodriver
