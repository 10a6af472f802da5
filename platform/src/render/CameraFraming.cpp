#include "haul/render/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace haul {

CameraFraming::CameraFraming(Vec3 forward, Vec3 right, Vec3 up, float tanAcross, float tanUp)
    : forward_(forward),
      right_(right),
      up_(up),
      // A view with no width would need the camera infinitely far back; a hair of it keeps
      // the answer finite.
      tanAcross_(std::max(tanAcross, 1e-3f)),
      tanUp_(std::max(tanUp, 1e-3f)) {}

void CameraFraming::Keep(Vec3 point, float depth) {
  kept_.push_back({point, depth});
}

CameraFraming::Shot CameraFraming::Solve() const {
  Shot shot;
  if (kept_.empty()) return shot;
  // The middle of the points along each of the camera's axes.
  Vec3 lo(0), hi(0);
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    const Vec3 p = kept_[i].point;
    const Vec3 a(glm::dot(p, right_), glm::dot(p, up_), glm::dot(p, forward_));
    lo = i == 0 ? a : glm::min(lo, a);
    hi = i == 0 ? a : glm::max(hi, a);
  }
  const Vec3 mid = (lo + hi) * 0.5f;
  shot.aim = right_ * mid.x + up_ * mid.y + forward_ * mid.z;
  // Standing `range` back from the aim, a point lies `range + ahead` in front of the camera
  // and `across`, `up` off the middle; each point sets the least range it needs.
  float range = std::numeric_limits<float>::lowest();
  for (const Kept& k : kept_) {
    const Vec3 d = k.point - shot.aim;
    const float ahead = glm::dot(d, forward_);
    const float across = std::abs(glm::dot(d, right_)), up = std::abs(glm::dot(d, up_));
    range = std::max({range, k.depth - ahead, across / tanAcross_ - ahead, up / tanUp_ - ahead});
  }
  shot.range = range;
  return shot;
}

}  // namespace haul
