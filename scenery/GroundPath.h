#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <haul/core/Math.h>

namespace scenery {

// A line over the ground through points in x/z, open or closed back to its first point:
// the middle of a road, the run of a fence.
struct GroundPath {
  std::vector<haul::Vec2> points;
  bool closed = false;

  std::size_t SegmentCount() const;
  haul::Vec2 SegmentStart(std::size_t i) const { return points[i]; }
  haul::Vec2 SegmentEnd(std::size_t i) const { return points[(i + 1) % points.size()]; }
  float Length() const;

  // The path a scene gives, tidied: a closed path written with its first point again at the
  // end loses that repeat, since closing it adds the same segment.
  static GroundPath From(std::vector<haul::Vec2> points, bool closed);
};

// A path may have this many points and be this long, metres, at most: far more than any
// level, and little enough that what is built along it (dashes, posts) stays small.
inline constexpr std::size_t kMaxPoints = 4096;
inline constexpr float kMaxLength = 20000;

// Why `path` cannot be drawn as a band reaching `halfWidth` to either side; "" when it can.
// Every segment must be long enough for the corners at its two ends to fit on it: a bend's
// inner edge is cut short by halfWidth * tan(turn / 2), and more than the segment's length
// would fold the band over itself.
std::string CheckPath(const GroundPath& path, float halfWidth);

// The part of the path from `from` to `to` metres along it (a closed path wraps round).
GroundPath Piece(const GroundPath& path, float from, float to);

// The pieces a dashed line paints: dashes of about `dash` metres with gaps of about `gap`,
// stretched a little so a whole number of them fits and an open line starts and ends with
// half a gap.
std::vector<GroundPath> Dashes(const GroundPath& path, float dash, float gap);

}  // namespace scenery
