#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "haul/core/Math.h"
#include "haul/input/InputEvent.h"
#include "haul/input/InputSnapshot.h"

namespace haul {

// How the left mouse button reaches the game. Every source (the window's events, a script, a
// recording) passes through here, so a scripted click does what a real one does.
enum class MouseAsFinger {
  No,    // the mouse only
  Also,  // desktop: the mouse, and finger 0 while the left button is held, so touch-only
         // controls work with a mouse
  Only   // phone mode: finger 0 and nothing else, as a phone has no mouse
};

// Folds raw input events into one snapshot per frame. Push every event of a frame, then
// NextFrame closes the frame and hands out what the behaviours will see during it.
//
// A finger shows at most one phase per frame. Moves merge (the last position wins, and a move
// in the frame a touch began keeps it Began), and an end after a move ends it there. Any other
// second phase, such as the end of a touch that began in this frame or a new touch on a finger
// that already has a phase, waits for the next frame, so a tap that starts and lifts between
// two frames is still seen as Began, then Ended. Moves and ends of unknown fingers are dropped.
class InputState {
 public:
  explicit InputState(int screenWidth = 1280, int screenHeight = 720,
                      MouseAsFinger mouseAsFinger = MouseAsFinger::No);

  // Real screens report a handful of fingers; a flood of touches (a broken script, a faulty
  // device) would make every frame slower. Fingers beyond this many at once are dropped with
  // all their events, as are events queued for the next frame beyond four times as many.
  static constexpr std::size_t kMaxFingers = 20;

  void Push(const InputEvent& event);
  // How many touch events were dropped since the last call, to be logged by the caller.
  std::size_t TakeDroppedTouches() { return std::exchange(droppedTouches_, 0); }
  // frameSeconds drives the easing of the key axes; 0 (a paused frame) leaves them where they are.
  InputSnapshot NextFrame(Platform platform, float frameSeconds);

 private:
  struct TrackedTouch {
    int fingerId = 0;
    Vec2 position{0, 0};              // pixels
    Vec2 previousPosition{0, 0};      // pixels, where the last frame left it
    std::optional<TouchPhase> phase;  // set by an event of this frame; none means Stationary
  };

  void PushMouse(const InputEvent& event);
  void PushTouch(const InputEvent& event);
  TrackedTouch* FindTouch(int fingerId);
  bool IsWaiting(int fingerId) const;
  void MovePointer(Vec2 position);
  bool Held(Key key) const { return keysHeld_[static_cast<std::size_t>(key)]; }
  float EaseAxis(float value, Key plus, Key plusAlt, Key minus, Key minusAlt, float frameSeconds) const;

  std::vector<TrackedTouch> touches_;       // in the order the fingers began
  std::vector<InputEvent> waitingTouches_;  // touch events held back for the next frame
  std::size_t droppedTouches_ = 0;

  MouseAsFinger mouseAsFinger_;
  bool mouseFingerDown_ = false;  // finger 0 is the mouse's and is on the screen
  bool mouseKnown_ = false;       // no pointer event yet: the first one must not read as a jump
  bool mouseHeld_ = false;
  bool mouseDown_ = false;
  bool mouseUp_ = false;
  bool rightMouseHeld_ = false;
  Vec2 mousePosition_{0, 0};          // pixels
  Vec2 previousMousePosition_{0, 0};  // pixels, at the end of the last frame

  std::array<bool, kKeyCount> keysHeld_{};
  std::array<bool, kKeyCount> keysDown_{};
  std::string typedText_;

  float vertical_ = 0;
  float horizontal_ = 0;
  int screenWidth_;   // pixels
  int screenHeight_;  // pixels
};

}  // namespace haul
