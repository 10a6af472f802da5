#pragma once

#include <optional>
#include <vector>

#include "haul/input/InputSnapshot.h"
#include "truck/t_kontrolmobile.h"

// A player's hands on the yard's driving screen, scripted as a table of phases: which pedal
// is down, where a finger holds the touch steering wheel, and a tap on the lever or the hitch
// button. Each call gives the next frame's input with honest touch phases: a finger begins,
// moves or stays, and ends in the frame it is lifted.
namespace haul::testing {

enum class Pedal { None, Gas, Brake };
enum class Tap { None, Lever, Hitch };

// No finger on the steering wheel: it springs back to the centre.
inline constexpr std::optional<float> kHandsOff = std::nullopt;

struct Phase {
  const char* what;
  int frames;
  Pedal pedal = Pedal::None;
  // Degrees the finger has gone round the wheel clockwise from the top, which turns it right
  // by about as much (anticlockwise, negative, turns it left); the finger takes the wheel at
  // the top and moves there at a hand's pace.
  std::optional<float> wheel = kHandsOff;
  Tap tap = Tap::None;  // pressed in the phase's first frame, let go in its second
};

class ScriptedDriver {
 public:
  // On a phone every control is touched; on the desktop the pedals are the W and S keys and
  // the taps are mouse clicks. The steering wheel is touched on both; its centre is read
  // when a finger takes it, which must be after the wheel has started (not in the first frame).
  ScriptedDriver(Platform platform, const t_kontrolmobile& wheel);

  // The input for frame `frame` (from 0) of `phase`.
  InputSnapshot Next(const Phase& phase, int frame);

 private:
  struct Finger {
    int id;
    Vec2 position;
  };
  void Want(int id, Vec2 position) { wanted_.push_back({id, position}); }
  void SteerTowards(float degrees);
  // Turns the fingers wanted this frame into touches against the ones already down.
  void Touches(InputSnapshot& s);

  Platform platform_;
  const t_kontrolmobile& wheel_;
  float fingerAngle_ = 0;  // degrees clockwise from the top while a finger holds the wheel
  bool holdingWheel_ = false;
  Pedal lastPedal_ = Pedal::None;
  Tap pressedTap_ = Tap::None;  // pressed last frame, let go in this one
  std::vector<Finger> down_;    // in the order they touched
  std::vector<Finger> wanted_;
};

}  // namespace haul::testing
