#include "PathFollower.h"

#include <algorithm>
#include <cmath>

namespace autodriver {

namespace {

float Length(haul::Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// How far a point may have moved along the path between two looks: a frame moves a truck
// centimetres; this only has to bridge a look that was skipped while standing.
constexpr float kSearchAhead = 8;

}  // namespace

float Yaw(haul::Vec2 d) {
  return std::atan2(d.x, d.y);
}

float Wrap(float a) {
  constexpr float kPi = 3.14159265358979f;
  while (a > kPi) a -= 2 * kPi;
  while (a <= -kPi) a += 2 * kPi;
  return a;
}

PathFollower::PathFollower(std::vector<haul::Vec2> points) : points_(std::move(points)) {
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    starts_.push_back(length_);
    length_ += Length(points_[i + 1] - points_[i]);
  }
}

haul::Vec2 PathFollower::At(float d) const {
  if (points_.size() < 2) return points_.empty() ? haul::Vec2(0, 0) : points_[0];
  std::size_t i = 0;
  while (i + 1 < starts_.size() && starts_[i + 1] <= d) ++i;
  const haul::Vec2 a = points_[i], b = points_[i + 1];
  const float seg = std::max(Length(b - a), 1e-6f);
  return a + (b - a) * ((d - starts_[i]) / seg);
}

haul::Vec2 PathFollower::Ahead(float ahead) const {
  return At(progress_ + ahead);
}

void PathFollower::Update(haul::Vec2 p) {
  if (points_.size() < 2) return;
  float best = 1e30f, bestAt = progress_, bestOffset = 0;
  for (std::size_t i = 0; i < starts_.size(); ++i) {
    const haul::Vec2 a = points_[i], b = points_[i + 1];
    const float seg = Length(b - a);
    if (seg < 1e-6f) continue;
    const bool last = i + 1 == starts_.size();
    if ((!last && starts_[i] + seg < progress_) || starts_[i] > progress_ + kSearchAhead) continue;
    const haul::Vec2 dir = (b - a) * (1 / seg);
    // The last segment goes on beyond its end, so a point that overshoots still counts.
    float t = (p - a).x * dir.x + (p - a).y * dir.y;
    // Never behind the progress so far: a point that fell back stays where it had got to.
    t = std::max(t, std::max(0.0f, progress_ - starts_[i]));
    if (!last) t = std::min(t, seg);
    const float at = starts_[i] + t;
    if (at < progress_ || at > progress_ + kSearchAhead) continue;
    const haul::Vec2 q = a + dir * t;
    const float d = Length(p - q);
    if (d < best) {
      best = d;
      bestAt = at;
      // Right of the direction of travel: +x when travelling along +z.
      bestOffset = (p - q).x * dir.y - (p - q).y * dir.x;
    }
  }
  progress_ = std::max(progress_, bestAt);
  offset_ = bestOffset;
}

}  // namespace autodriver
