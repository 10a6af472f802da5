#pragma once

#include <vector>

#include "haul/core/Math.h"

namespace haul {

// Where a camera that keeps its orientation has to stand for a set of points to be in its
// picture: it aims at their middle and stands back along its line of sight until every point
// is inside a share of the view's half-width and half-height and at least as far ahead of it
// as that point asks.
class CameraFraming {
 public:
  // `forward`, `right` and `up` are the camera's axes (unit length, at right angles);
  // `tanAcross` and `tanUp` the tangents of the angles from the middle of the picture within
  // which the points must stay, across and up.
  CameraFraming(Vec3 forward, Vec3 right, Vec3 up, float tanAcross, float tanUp);

  // A point to frame, at least `depth` metres ahead of the camera along its line of sight.
  void Keep(Vec3 point, float depth);

  struct Shot {
    Vec3 aim{0, 0, 0};  // the middle of the points; the camera looks at it
    float range = 0;    // metres from the aim back to the camera, along the line of sight
    Vec3 eye(Vec3 forward) const { return aim - forward * range; }
  };
  // The shot of the points kept so far; with none, the origin at no range.
  Shot Solve() const;

 private:
  struct Kept {
    Vec3 point;
    float depth;
  };
  Vec3 forward_, right_, up_;
  float tanAcross_, tanUp_;
  std::vector<Kept> kept_;
};

}  // namespace haul
