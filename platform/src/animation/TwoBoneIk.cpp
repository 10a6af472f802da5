/*
 * Bends a two-bone limb so that its end reaches a goal, or points toward it when it is out of
 * reach. SolveTwoBone works on points alone; SolveTwoBoneIk measures the limb, weighs goal and
 * hint, and turns the transforms to match the solved points. The upper transform must carry the
 * lower, and the lower the end.
 */
#include "haul/animation/TwoBoneIk.h"

#include <algorithm>
#include <cmath>

namespace haul {

namespace {

constexpr float kTiny = 1e-6f;

// A unit vector square to `v`.
Vec3 AnyPerpendicular(Vec3 v) {
  // Picks an axis well away from a unit v, as the cross product of near-parallel vectors is too
  // short to normalize.
  const Vec3 other = std::abs(v.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  return glm::normalize(glm::cross(v, other));
}

// The part of `v` square to the unit direction `axis`.
Vec3 Across(Vec3 v, Vec3 axis) {
  return v - axis * glm::dot(v, axis);
}

}  // namespace

Quat RotationBetween(Vec3 from, Vec3 to) {
  const float lf = glm::length(from), lt = glm::length(to);
  if (lf < kTiny || lt < kTiny) return Quat(1, 0, 0, 0);
  const Vec3 a = from / lf, b = to / lt;
  const float d = glm::dot(a, b);
  if (d > 1 - 1e-7f) return Quat(1, 0, 0, 0);
  // Opposite directions have no cross product to turn about, so any square axis serves for the
  // half turn.
  if (d < -1 + 1e-7f) return glm::angleAxis(3.14159265f, AnyPerpendicular(a));
  const Vec3 axis = glm::cross(a, b);
  // Normalizing (1 + d, axis) halves the angle: at 90 degrees d is 0, and w becomes 1 / sqrt(2),
  // the cosine of 45 degrees.
  return glm::normalize(Quat(1 + d, axis.x, axis.y, axis.z));
}

TwoBoneSolution SolveTwoBone(Vec3 root, float upperLength, float lowerLength, Vec3 goal, Vec3 bendToward) {
  const float a = std::max(upperLength, 0.0f), b = std::max(lowerLength, 0.0f);
  const Vec3 toGoal = goal - root;
  const float distance = glm::length(toGoal);
  const Vec3 dir = distance > kTiny ? toGoal / distance : Vec3(0, 0, 1);
  Vec3 side = Across(bendToward - root, dir);
  side = glm::length(side) > kTiny ? glm::normalize(side) : AnyPerpendicular(dir);
  if (distance >= a + b) return {root + dir * a, root + dir * (a + b)};
  // Closer than the bones can fold: as folded as they go, still pointing at the goal.
  const float d = std::max(distance, std::abs(a - b) + kTiny);
  if (a < kTiny) return {root, root + dir * std::min(d, b)};
  // Law of cosines for the angle at the root: with a, b and d all 1 it gives 0.5, so the middle
  // lies 0.5 along and 0.866 to the side.
  const float cosine = std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0f, 1.0f);
  const float sine = std::sqrt(std::max(0.0f, 1 - cosine * cosine));
  const Vec3 middle = root + dir * (a * cosine) + side * (a * sine);
  return {middle, root + dir * d};
}

void SolveTwoBoneIk(Transform& upper, Transform& lower, const Transform& end, Vec3 goal, float goalWeight,
                    Vec3 hint, float hintWeight) {
  const float w = std::clamp(goalWeight, 0.0f, 1.0f);
  if (w <= 0) return;
  const Vec3 root = upper.position(), middle = lower.position(), tip = end.position();
  const Vec3 target = tip + (goal - tip) * w;
  const Vec3 toTarget = target - root;
  if (glm::length(toTarget) < kTiny) return;
  const Vec3 dir = glm::normalize(toTarget);
  // The side the joint sticks out to: as it bends now, turned toward the hint's side.
  Vec3 now = Across(middle - root, dir);
  Vec3 hinted = Across(hint - root, dir);
  now = glm::length(now) > kTiny ? glm::normalize(now) : Vec3(0);
  hinted = glm::length(hinted) > kTiny ? glm::normalize(hinted) : Vec3(0);
  const float h = std::clamp(hintWeight, 0.0f, 1.0f);
  Vec3 side = now * (1 - h) + hinted * h;
  // Opposed sides cancel at a weight of 0.5; the hint's side then decides, if it has one.
  if (glm::length(side) < kTiny) side = glm::length(hinted) > kTiny ? hinted : now;
  const TwoBoneSolution s =
      SolveTwoBone(root, glm::length(middle - root), glm::length(tip - middle), target, root + side);
  upper.SetRotation(glm::normalize(RotationBetween(middle - root, s.middle - root) * upper.rotation()));
  // Read again because turning the upper bone has moved both points.
  const Vec3 middleNow = lower.position(), tipNow = end.position();
  lower.SetRotation(
      glm::normalize(RotationBetween(tipNow - middleNow, s.end - middleNow) * lower.rotation()));
}

}  // namespace haul
