#pragma once

#include <utility>
#include <vector>

#include "haul/input/InputSnapshot.h"

// Where the yard's driving screen puts its controls on the default 1280 x 720 screen (pixels
// from the bottom left, the middle of each picture), and phone input touching them.
namespace haul::testing::yard {

inline const Vec2 kGas(1174, 128);
inline const Vec2 kBrake(955, 90);
inline const Vec2 kLever(1184, 431);
inline const Vec2 kHitchButton(948, 317);
inline const Vec2 kCameraButton(1220, 660);

// A phone's frame with these touches and nothing else.
inline InputSnapshot Phone(std::vector<Touch> touches) {
  InputSnapshot s;
  s.platform = Platform::Android;
  s.touches = std::move(touches);
  return s;
}

}  // namespace haul::testing::yard
