#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "haul/core/Math.h"

namespace haul {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};       // pixels from the bottom left
  Vec2 deltaPosition{0, 0};  // pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// The keys the game and the scripted input know, by the names scripts use.
enum class Key {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Escape,
  LeftShift,
  Space,
  Return,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  F3,  // the developers' tuning views
  Count
};
constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class Platform { Android, IPhone, Desktop, Editor };
std::optional<Platform> PlatformFromName(std::string_view name);  // android|iphone|desktop|editor
std::string_view PlatformName(Platform platform);

// Everything a behaviour may know about input in one frame. It is built once per frame and
// never changes during that frame, so every pass of the frame sees the same values.
struct InputSnapshot {
  std::vector<Touch> touches;  // in the order the fingers first touched

  bool mouseHeld = false;  // left button
  bool mouseDown = false;  // left button went down this frame
  bool mouseUp = false;    // left button came up this frame
  bool rightMouseHeld = false;
  Vec2 mousePosition{0, 0};  // pixels from the bottom left
  Vec2 mouseDelta{0, 0};     // pixels moved since the previous frame

  std::array<bool, kKeyCount> keysHeld{};
  std::array<bool, kKeyCount> keysDown{};  // went down this frame
  std::string typedText;                   // UTF-8 typed this frame

  // Virtual axes: "Vertical" (W/S, Up/Down) and "Horizontal" (D/A, Right/Left) run from -1
  // to 1 and ease towards their keys, and stay 0 on a phone, which has no keys; "Mouse X" and
  // "Mouse Y" are the pointer's motion scaled.
  float vertical = 0, horizontal = 0, mouseX = 0, mouseY = 0;

  int screenWidth = 1280;  // pixels
  int screenHeight = 720;  // pixels
  Platform platform = Platform::Desktop;

  bool IsPhone() const { return platform == Platform::Android || platform == Platform::IPhone; }
  bool KeyHeld(Key k) const { return keysHeld[static_cast<std::size_t>(k)]; }
  bool KeyDown(Key k) const { return keysDown[static_cast<std::size_t>(k)]; }
  // The axes by the names the game uses; an unknown name reads 0.
  float Axis(std::string_view name) const;
};

}  // namespace haul
