#pragma once

#include <vector>

#include "haul/core/Math.h"

// A polyline on the ground and how far along it a moving point has got. Progress only goes
// forward (a path that doubles back is followed in order), and the point is found on the
// segments near the last progress, so a path crossing itself is not short-cut.
namespace autodriver {

class PathFollower {
 public:
  explicit PathFollower(std::vector<haul::Vec2> points);

  // Moves the progress to where `p` is nearest, looking a little ahead of the last progress.
  void Update(haul::Vec2 p);
  float progress() const { return progress_; }  // metres along the path
  float length() const { return length_; }
  float remaining() const { return length_ - progress_; }
  // The point `ahead` metres past the progress; past the end, on the last segment's line.
  haul::Vec2 Ahead(float ahead) const;
  // Metres the point is off the path (to the right of the path's direction positive).
  float offset() const { return offset_; }

 private:
  haul::Vec2 At(float distance) const;
  std::vector<haul::Vec2> points_;
  std::vector<float> starts_;  // distance along the path where each segment begins
  float length_ = 0;
  float progress_ = 0;
  float offset_ = 0;
};

// Yaw of a direction on the ground: 0 along +z, growing towards +x (the way a right turn turns).
float Yaw(haul::Vec2 direction);
// An angle brought into (-pi, pi].
float Wrap(float radians);

}  // namespace autodriver
