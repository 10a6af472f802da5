/*
 * Measures frame time and holds the frame rate with two separate marks: last_ is the previous
 * measurement, deadline_ the schedule for sleeping. The windowed loop calls NextFrameSeconds
 * before it runs a frame and WaitForNextFrame after drawing it.
 */
#include "app/FramePacer.h"

#include <algorithm>
#include <thread>

namespace haul {

// A cap of 50 gives a period of 20 ms; 0 or less gives zero, which WaitForNextFrame takes as no
// cap.
FramePacer::FramePacer(int maxFps)
    : period_(maxFps > 0
                  ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / maxFps))
                  : Clock::duration::zero()),
      deadline_(Clock::now()),
      last_(Clock::now()) {}

float FramePacer::NextFrameSeconds() {
  const Clock::time_point now = Clock::now();
  double seconds = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  if (first_) {
    first_ = false;
    seconds = period_ > Clock::duration::zero() ? std::chrono::duration<double>(period_).count() : 1.0 / 60.0;
  }
  return static_cast<float>(std::clamp(seconds, 0.0, 0.25));
}

void FramePacer::WaitForNextFrame() {
  if (period_ == Clock::duration::zero()) return;
  // Counting on from the old deadline, not from now, lets a short delay be made up: at 20 ms a
  // frame, one ending 5 ms late is followed by a 15 ms slot. Only a lag of more than a whole
  // period moves the schedule.
  deadline_ += period_;
  const Clock::time_point now = Clock::now();
  if (deadline_ < now - period_) deadline_ = now;  // fell behind: no burst of catch-up frames
  if (deadline_ > now) std::this_thread::sleep_until(deadline_);
}

}  // namespace haul
