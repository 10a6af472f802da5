#pragma once

#include "haul/core/Math.h"
#include "haul/core/Transform.h"

namespace haul {

// Where a two-bone chain (a root joint, a middle joint and an end, like shoulder, elbow and
// wrist) puts its middle joint and its end to reach a goal with bones `upperLength` and
// `lowerLength` long, rooted at `root`. The middle joint bends in the plane through the root,
// the goal and `bendToward` (any point on the side the joint should stick out to): law of
// cosines. A goal out of reach gets the chain straight, pointing at it; one too near folds it
// as far as the bones allow.
struct TwoBoneSolution {
  Vec3 middle{0, 0, 0};
  Vec3 end{0, 0, 0};
};
TwoBoneSolution SolveTwoBone(Vec3 root, float upperLength, float lowerLength, Vec3 goal, Vec3 bendToward);

// Turns the three transforms of a chain (each the child, or a descendant, of the one before)
// so that `end` reaches toward `goal`. `goalWeight` blends the goal from where the end is
// now (0: left as it is) to `goal` (1). The joint bends toward `hint` as much as
// `hintWeight` says, and otherwise keeps the side it bends to now. Bone lengths stay as they
// are; only rotations of `upper` and `lower` change.
void SolveTwoBoneIk(Transform& upper, Transform& lower, const Transform& end, Vec3 goal, float goalWeight,
                    Vec3 hint, float hintWeight);

// The shortest rotation that takes direction `from` to direction `to` (neither need be unit
// length); identity for a zero vector.
Quat RotationBetween(Vec3 from, Vec3 to);

}  // namespace haul
