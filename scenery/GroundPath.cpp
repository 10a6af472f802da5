/*
 * Measures, checks and cuts lines over the ground. CheckPath tests point count, length, repeated
 * points and bends in that order, and returns the first problem as text. Piece walks the segments
 * by distance to cut out a stretch, and Dashes calls it for each dash. They rely on SegmentCount,
 * SegmentStart and SegmentEnd to deal with open and closed paths alike.
 */
#include "scenery/GroundPath.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace scenery {

namespace {

constexpr float kSamePoint = 0.01f;  // metres: closer points are the same point

float Cross(haul::Vec2 a, haul::Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// How far a corner of `halfWidth` eats into each of the segments meeting at point i.
float CornerInset(const GroundPath& path, std::size_t i, float halfWidth) {
  const std::size_t n = path.points.size();
  if (!path.closed && (i == 0 || i + 1 == n)) return 0;
  const haul::Vec2 in = glm::normalize(path.points[i] - path.points[(i + n - 1) % n]);
  const haul::Vec2 out = glm::normalize(path.points[(i + 1) % n] - path.points[i]);
  // Cross product and dot product give the sine and cosine of the turn, and abs drops its side. A
  // right-angle bend with halfWidth 3 takes 3 * tan(45 degrees) = 3 m.
  const float turn = std::atan2(std::abs(Cross(in, out)), glm::dot(in, out));
  return halfWidth * std::tan(turn / 2);
}

}  // namespace

std::size_t GroundPath::SegmentCount() const {
  // Returning here also keeps size() - 1 from wrapping round on an empty open path.
  if (points.size() < 2) return 0;
  return closed ? points.size() : points.size() - 1;
}

float GroundPath::Length() const {
  float length = 0;
  for (std::size_t i = 0; i < SegmentCount(); ++i) length += glm::distance(SegmentStart(i), SegmentEnd(i));
  return length;
}

GroundPath GroundPath::From(std::vector<haul::Vec2> points, bool closed) {
  if (closed && points.size() > 2 && glm::distance(points.front(), points.back()) < kSamePoint)
    points.pop_back();
  return GroundPath{std::move(points), closed};
}

std::string CheckPath(const GroundPath& path, float halfWidth) {
  const std::size_t need = path.closed ? 3 : 2;
  if (path.points.size() < need)
    return std::string(path.closed ? "a closed line" : "a line") + " needs at least " + std::to_string(need) +
           " points, got " + std::to_string(path.points.size());
  if (path.points.size() > kMaxPoints)
    return "a line has at most " + std::to_string(kMaxPoints) + " points, got " +
           std::to_string(path.points.size());
  if (const float length = path.Length(); !(length <= kMaxLength)) {
    std::ostringstream s;
    s << "a line is at most " << kMaxLength << " m long, this one " << length << " m";
    return s.str();
  }
  // Must precede the bend check, which normalizes segment directions and so needs segments with a
  // length.
  for (std::size_t i = 0; i < path.SegmentCount(); ++i)
    if (glm::distance(path.SegmentStart(i), path.SegmentEnd(i)) < kSamePoint)
      return "points " + std::to_string(i) + " and " + std::to_string((i + 1) % path.points.size()) +
             " are the same point";
  for (std::size_t i = 0; i < path.SegmentCount(); ++i) {
    const std::size_t j = (i + 1) % path.points.size();
    const float length = glm::distance(path.SegmentStart(i), path.SegmentEnd(i));
    // With halfWidth 3 and right angles at both ends the corners use 6 m, so a 5 m segment is
    // refused.
    const float used = CornerInset(path, i, halfWidth) + CornerInset(path, j, halfWidth);
    if (!(used <= length)) {
      std::ostringstream s;
      s << "the bends at points " << i << " and " << j << " are too sharp for a width of " << 2 * halfWidth
        << " m: the segment between them is " << length << " m long and its corners need " << used << " m";
      return s.str();
    }
  }
  return {};
}

GroundPath Piece(const GroundPath& path, float from, float to) {
  GroundPath piece;
  const float total = path.Length();
  if (path.SegmentCount() == 0 || !(to > from) || total <= 0) return piece;
  // Walks the segments once (twice round for a closed path, whose piece may wrap).
  const std::size_t laps = path.closed ? 2 : 1;
  // Distance from the start to the current segment. On a closed square of 40 m, the piece from 35
  // to 45 takes the second half of the last side, then, on the second lap, the first half of the
  // first side.
  float at = 0;
  for (std::size_t k = 0; k < path.SegmentCount() * laps && at < to; ++k) {
    const std::size_t i = k % path.SegmentCount();
    const haul::Vec2 a = path.SegmentStart(i), b = path.SegmentEnd(i);
    const float length = glm::distance(a, b);
    const float end = at + length;
    if (end > from) {
      const float t0 = std::clamp((from - at) / length, 0.0f, 1.0f);
      const float t1 = std::clamp((to - at) / length, 0.0f, 1.0f);
      if (piece.points.empty()) piece.points.push_back(glm::mix(a, b, t0));
      const haul::Vec2 last = glm::mix(a, b, t1);
      if (glm::distance(piece.points.back(), last) > 1e-4f) piece.points.push_back(last);
    }
    at = end;
  }
  // A lone point makes no line, so callers need only test for an empty piece.
  if (piece.points.size() < 2) piece.points.clear();
  return piece;
}

std::vector<GroundPath> Dashes(const GroundPath& path, float dash, float gap) {
  std::vector<GroundPath> out;
  const float total = path.Length();
  const float period = dash + gap;
  if (!(total > 0) || !(period > 0)) return out;
  // A 22 m path with dash 6 and gap 4 holds 2.2 periods, rounded to 2, so the stretch is 22 / 20 =
  // 1.1. The dashes run from 2.2 to 8.8 and from 13.2 to 19.8, leaving 2.2 m at each end. A path
  // shorter than half a period still gets one dash, shrunk to fit.
  const auto count = std::max(1.0f, std::round(total / period));
  const float stretch = total / (count * period);
  for (int k = 0; k < static_cast<int>(count); ++k) {
    const float start = (static_cast<float>(k) * period + gap / 2) * stretch;
    GroundPath d = Piece(path, start, start + dash * stretch);
    if (!d.points.empty()) out.push_back(std::move(d));
  }
  return out;
}

}  // namespace scenery
