#pragma once

#include <cstdint>

namespace haul {

// The engine's clock as the behaviours see it. Game time is scaled time: at a time scale of
// 0 it stands still, the frame time is 0 and no physics step runs, while frames go on.
struct Time {
  double time = 0;               // game seconds since the run began
  double unscaledTime = 0;       // real seconds since the run began
  float deltaTime = 0;           // this frame's game seconds; the step length inside FixedUpdate
  float unscaledDeltaTime = 0;   // this frame's real seconds
  float timeScale = 1;           // 1 normal speed, 0 paused
  float fixedDeltaTime = 0.02f;  // seconds of game time per physics step
  std::int64_t frameCount = 0;   // frames begun, the current one included
  bool inFixedStep = false;      // true during FixedUpdate and the physics step
};

}  // namespace haul
