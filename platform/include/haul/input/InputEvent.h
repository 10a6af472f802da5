#pragma once

#include <string>
#include <utility>

#include "haul/core/Math.h"
#include "haul/input/InputSnapshot.h"

namespace haul {

// One raw happening from an input source (a script, a recording or the window's events), in
// the order the source saw it. InputState folds a frame's worth of these into a snapshot.
// Only the fields of the event's kind are meaningful; the factories leave the rest at their
// defaults so that two equal happenings compare equal.
struct InputEvent {
  enum class Kind { Key, MouseMove, MouseButton, Touch, Text, Screen };
  enum class Button { Left, Right };

  Kind kind = Kind::MouseMove;
  Key key = Key::A;                      // Key
  bool down = false;                     // Key, MouseButton: true pressed, false released
  Button button = Button::Left;          // MouseButton; scripts only know the left one
  Vec2 position{0, 0};                   // MouseMove, MouseButton, Touch: pixels from the bottom left
  int fingerId = 0;                      // Touch: as the source numbers its fingers
  TouchPhase phase = TouchPhase::Began;  // Touch: Began, Moved, Ended or Canceled (never Stationary)
  std::string text;                      // Text: UTF-8
  int width = 0;                         // Screen: pixels
  int height = 0;                        // Screen: pixels

  static InputEvent KeyEvent(Key key, bool down) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = key;
    e.down = down;
    return e;
  }
  static InputEvent MouseMoveEvent(Vec2 position) {
    InputEvent e;
    e.kind = Kind::MouseMove;
    e.position = position;
    return e;
  }
  static InputEvent MouseButtonEvent(Vec2 position, bool down, Button button = Button::Left) {
    InputEvent e;
    e.kind = Kind::MouseButton;
    e.position = position;
    e.down = down;
    e.button = button;
    return e;
  }
  static InputEvent TouchEvent(int fingerId, TouchPhase phase, Vec2 position) {
    InputEvent e;
    e.kind = Kind::Touch;
    e.fingerId = fingerId;
    e.phase = phase;
    e.position = position;
    return e;
  }
  static InputEvent TextEvent(std::string text) {
    InputEvent e;
    e.kind = Kind::Text;
    e.text = std::move(text);
    return e;
  }
  static InputEvent ScreenEvent(int width, int height) {
    InputEvent e;
    e.kind = Kind::Screen;
    e.width = width;
    e.height = height;
    return e;
  }

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace haul
