/*
 * Turns a phase and a frame number into the input of that frame. Next gathers the fingers it wants
 * down in wanted_, then Touches compares them with down_, the fingers left by the frame before, to
 * give each its touch phase; keys and mouse are written straight into the snapshot. Since down_,
 * the last pedal and the pressed tap carry over between calls, Next must be called once for each
 * frame, in order.
 */
#include "support/ScriptedDriver.h"

#include <algorithm>
#include <cmath>

#include "support/DrivingScreen.h"

namespace haul::testing {

namespace {

constexpr int kGasFinger = 1, kTapFinger = 3, kBrakeFinger = 4, kWheelFinger = 6;
constexpr float kFingerRadius = 120;  // pixels from the wheel's centre, well inside the picture
// A hand goes round the wheel at about 300 degrees a second at 50 frames a second; a small
// step also keeps every frame's move on one side of the wheel, as the wheel's rule needs.
constexpr float kFingerDegreesPerFrame = 6;

Vec2 TapPosition(Tap tap) {
  return tap == Tap::Lever ? yard::kLever : yard::kHitchButton;
}

}  // namespace

ScriptedDriver::ScriptedDriver(Platform platform, const t_kontrolmobile& wheel)
    : platform_(platform), wheel_(wheel) {}

InputSnapshot ScriptedDriver::Next(const Phase& phase, int frame) {
  InputSnapshot s;
  s.platform = platform_;
  wanted_.clear();

  if (s.IsPhone()) {
    if (phase.pedal == Pedal::Gas) Want(kGasFinger, yard::kGas);
    if (phase.pedal == Pedal::Brake) Want(kBrakeFinger, yard::kBrake);
  } else if (phase.pedal != Pedal::None) {
    const auto key = static_cast<std::size_t>(phase.pedal == Pedal::Gas ? Key::W : Key::S);
    s.keysHeld[key] = true;
    // Down only in the frame the pedal changes: a second gas phase in a row keeps W held without a
    // new press.
    s.keysDown[key] = phase.pedal != lastPedal_;
  }
  lastPedal_ = phase.pedal;

  if (phase.wheel) {
    SteerTowards(*phase.wheel);
    // Whole pixels, as a screen reports them.
    const double a = fingerAngle_ * 3.14159265358979 / 180;
    // Sine goes to x and cosine to y because the angle runs clockwise from the top: 90 degrees
    // puts the finger 120 pixels right of the centre and level with it.
    const Vec2 centre = wheel_.wheelCenter;
    Want(kWheelFinger, Vec2(std::round(centre.x + kFingerRadius * float(std::sin(a))),
                            std::round(centre.y + kFingerRadius * float(std::cos(a)))));
  } else {
    holdingWheel_ = false;
  }

  // The mouse needs its release written here; on a phone the tap finger is simply not wanted any
  // more, and Touches ends it.
  if (!s.IsPhone() && pressedTap_ != Tap::None) {
    s.mouseUp = true;
    s.mousePosition = TapPosition(pressedTap_);
  }
  pressedTap_ = Tap::None;
  if (frame == 0 && phase.tap != Tap::None) {
    if (s.IsPhone()) {
      Want(kTapFinger, TapPosition(phase.tap));
    } else {
      s.mouseDown = s.mouseHeld = true;
      s.mousePosition = TapPosition(phase.tap);
    }
    pressedTap_ = phase.tap;
  }

  Touches(s);
  return s;
}

void ScriptedDriver::SteerTowards(float degrees) {
  if (!holdingWheel_) {
    holdingWheel_ = true;  // takes hold at the top
    fingerAngle_ = 0;
    // The first frame stays at 0 so that the touch begins at the top; a phase asking for -270 gets
    // there 45 frames later, at 6 degrees a frame.
    return;
  }
  fingerAngle_ += std::clamp(degrees - fingerAngle_, -kFingerDegreesPerFrame, kFingerDegreesPerFrame);
}

void ScriptedDriver::Touches(InputSnapshot& s) {
  std::vector<Finger> stillDown;
  const auto wantedNow = [&](int id) {
    return std::find_if(wanted_.begin(), wanted_.end(), [id](const Finger& f) { return f.id == id; });
  };
  for (const Finger& f : down_) {
    const auto it = wantedNow(f.id);
    if (it == wanted_.end()) {
      s.touches.push_back(Touch{f.id, f.position, Vec2(0, 0), TouchPhase::Ended});
      continue;
    }
    const Vec2 moved = it->position - f.position;
    s.touches.push_back(
        Touch{f.id, it->position, moved, moved == Vec2(0, 0) ? TouchPhase::Stationary : TouchPhase::Moved});
    stillDown.push_back(*it);
  }
  for (const Finger& f : wanted_) {
    const bool wasDown =
        std::any_of(down_.begin(), down_.end(), [&](const Finger& d) { return d.id == f.id; });
    if (wasDown) continue;
    s.touches.push_back(Touch{f.id, f.position, Vec2(0, 0), TouchPhase::Began});
    stillDown.push_back(f);
  }
  down_ = std::move(stillDown);
}

}  // namespace haul::testing
