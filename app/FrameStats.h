#pragma once

#include <string>
#include <vector>

namespace haul {

// Frame times of the last second, for `--fps`: a line with the median and the worst.
class FrameStats {
 public:
  // Adds one frame: the time from frame to frame and the part of it spent working (not
  // waiting for the next frame). Returns a line to log when a second's worth has gathered.
  std::string Add(double frameSeconds, double workSeconds);

 private:
  std::vector<double> frames_;
  std::vector<double> work_;
  double gathered_ = 0;
};

}  // namespace haul
