/*
 * Gathers frame and work times in two lists until the frame times add up to a second, then sorts
 * them, formats one line and empties them for the next.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace haul {

namespace {
void Sort(std::vector<double>& v) {
  std::sort(v.begin(), v.end());
}
}  // namespace

std::string FrameStats::Add(double frameSeconds, double workSeconds) {
  frames_.push_back(frameSeconds);
  work_.push_back(workSeconds);
  gathered_ += frameSeconds;
  if (gathered_ < 1.0) return {};
  Sort(frames_);
  Sort(work_);
  char line[160];
  // Once sorted, the worst is last and the median sits at size / 2, the upper of the middle two
  // for an even count: index 30 of 60. The lists are sorted apart, so the frame and work figures
  // may come from different frames.
  std::snprintf(
      line, sizeof line,
      "frame time: median %.2f ms, worst %.2f ms over %zu frames (work: median %.2f ms, worst %.2f ms)",
      frames_[frames_.size() / 2] * 1000.0, frames_.back() * 1000.0, frames_.size(),
      work_[work_.size() / 2] * 1000.0, work_.back() * 1000.0);
  frames_.clear();
  work_.clear();
  gathered_ = 0;
  return line;
}

}  // namespace haul
