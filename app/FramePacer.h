#pragma once

#include <chrono>

namespace haul {

// Keeps a windowed run at its frame-rate cap: sleeps until the next frame is due, so a
// menu that has nothing to do does not spin a core, and measures the real frame time.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(int maxFps);

  // Seconds since the previous call (the first call gives one frame at the cap). Long stalls
  // count as a quarter of a second, so the game never leaps after a hitch.
  float NextFrameSeconds();
  // Sleeps until the next frame is due. A frame that ran late starts the schedule afresh
  // rather than rushing to catch up.
  void WaitForNextFrame();

 private:
  Clock::duration period_;
  Clock::time_point deadline_;
  Clock::time_point last_;
  bool first_ = true;
};

}  // namespace haul
