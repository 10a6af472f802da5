/*
 * Update takes the cabin wheel's turn from the nearest car up the parents, and Pose works out from
 * it where each hand's target 1 belongs. OnAnimatorIK passes on target 1 of each hand, so targets
 * 2 to 5 act only through it. Start must run before Pose, as it keeps the rest poses that Pose
 * builds on. Each Pose call sets target 1 from its rest pose and lets later steps overwrite
 * earlier ones, so the order of the steps decides the result.
 */
#include "car/hands.h"

#include <algorithm>

#include <haul/core/Engine.h>

#include "car/car.h"

namespace {

// Where the wrist turn of the second grip reaches its full 60 degrees: 340 - 280.
constexpr float kTurnLimit = 340;

// Moves `target` toward `to` by `t` (clamped to 0..1): its world position blended, its world
// rotation too.
void LerpToward(haul::Transform& target, const haul::Transform& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const haul::Vec3 p = target.position() + (to.position() - target.position()) * t;
  const haul::Quat r = glm::normalize(glm::slerp(target.rotation(), to.rotation(), t));
  target.SetPosition(p);
  target.SetRotation(r);
}

// `target` set to the blend of `a` and `b` by `t`.
void Between(haul::Transform& target, const haul::Transform& a, const haul::Transform& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  target.SetPosition(a.position() + (b.position() - a.position()) * t);
  target.SetRotation(glm::normalize(glm::slerp(a.rotation(), b.rotation(), t)));
}

// Multiplying on the right turns q about its own axes, not its parent's.
haul::Quat Then(haul::Quat q, float x, float y, float z) {
  return glm::normalize(q * haul::EulerDegrees(haul::Vec3(x, y, z)));
}

}  // namespace

void hands::Fields(haul::FieldTable<hands>& t) {
  t.Field("ikWeightLeft1", &hands::ikWeightLeft1)
      .Range(0, 1)
      .Field("ikWeightRight1", &hands::ikWeightRight1)
      .Range(0, 1)
      .Field("leftIkTarget", &hands::leftIkTarget)
      .Required()
      .Field("leftIkTarget2", &hands::leftIkTarget2)
      .Required()
      .Field("leftIkTarget3", &hands::leftIkTarget3)
      .Required()
      .Field("leftIkTarget4", &hands::leftIkTarget4)
      .Required()
      .Field("leftIkTarget5", &hands::leftIkTarget5)
      .Required()
      .Field("rightIkTarget", &hands::rightIkTarget)
      .Required()
      .Field("rightIkTarget2", &hands::rightIkTarget2)
      .Required()
      .Field("rightIkTarget3", &hands::rightIkTarget3)
      .Required()
      .Field("rightIkTarget4", &hands::rightIkTarget4)
      .Required()
      .Field("rightIkTarget5", &hands::rightIkTarget5)
      .Required()
      .Field("hintLeft", &hands::hintLeft)
      .Required()
      .Field("hintRight", &hands::hintRight)
      .Required()
      .Field("steerangle", &hands::steerangle)
      .Field("rightHandAngle", &hands::rightHandAngle)
      .Field("leftHandAngle", &hands::leftHandAngle)
      .Field("test", &hands::test);
}

const car* hands::Car() const {
  for (const haul::SceneObject* o = &object(); o; o = o->parent())
    if (const car* c = o->GetComponent<car>()) return c;
  return nullptr;
}

void hands::Start() {
  anim = object().GetComponent<haul::Animator>();
  // Pose rewrites targets 1 and 5, so turning them from their current poses would add up frame by
  // frame; the kept poses give a fixed base.
  const auto keep = [](const haul::Transform* t, haul::Quat& rotation, haul::Vec3& position) {
    if (!t) return;
    rotation = t->localRotation;
    position = t->localPosition;
  };
  keep(rightIkTarget, rightHandDefaulRot, rightHandDefaultPos);
  keep(leftIkTarget, leftHandDefaulRot, leftHandDefaultPos);
  keep(rightIkTarget3, rightHandDefaulRot3, rightHandDefaultPos3);
  keep(leftIkTarget3, leftHandDefaulRot3, leftHandDefaultPos3);
  keep(rightIkTarget5, rightHandDefaulRot5, rightHandDefaultPos5);
  keep(leftIkTarget5, leftHandDefaulRot5, leftHandDefaultPos5);
}

void hands::Update() {
  const car* c = Car();
  // Without a car the hands take the pose for a straight wheel.
  Pose(c ? c->steerWheelAngle : 0.0f);
}

void hands::Pose(float angle) {
  // A scene always gives all ten targets; hands made in code without them stay where they are.
  for (const haul::Transform* t :
       {leftIkTarget, leftIkTarget2, leftIkTarget3, leftIkTarget4, leftIkTarget5, rightIkTarget,
        rightIkTarget2, rightIkTarget3, rightIkTarget4, rightIkTarget5})
    if (!t) return;
  const float A = std::clamp(angle, -kTurnLimit, kTurnLimit);
  steerangle = A;
  // One Pose call may set the same parameter several times; the last value stands.
  const auto open = [this](const char* parameter, bool value) {
    if (anim) anim->SetBool(parameter, value);
  };

  // The right hand.
  haul::Transform& r1 = *rightIkTarget;
  // Stays 0 down to -40, then grows to 60 at -100; below -190, on the new grip, it is 0 again
  // until -280. A turn of -70 gives 30, which shifts the target 0.039 along x.
  rightHandAngle = std::clamp((A < -190 ? -280.0f : -40.0f) - A, 0.0f, 60.0f);
  r1.localRotation = Then(rightHandDefaulRot, -rightHandAngle, 0, rightHandAngle * 0.5f);
  r1.localPosition = rightHandDefaultPos - haul::Vec3(rightHandAngle * 0.0013f, 0, 0);
  // Past 60 the hand lets go: the blend to target 2 runs from 0 at 60 to 1 at 90, so 75 gives 0.5.
  if (A > 60) {
    LerpToward(r1, *rightIkTarget2, A / 30 - 2);
    open("rightOpen", true);
  } else {
    open("rightOpen", false);
  }
  // Target 1 has arrived at target 2 by now, so this leg starts there; 105 is half way to target
  // 3.
  if (A > 90) Between(r1, *rightIkTarget2, *rightIkTarget3, A / 30 - 3);
  // The hand closes at target 3 with the wrist turned by the full 60, and holds that up to 200.
  // Copying a local pose gives the same place only if both targets share a parent.
  if (A > 110) {
    open("rightOpen", false);
    r1.localRotation = Then(rightIkTarget3->localRotation, -60, 0, 30);
    r1.localPosition = rightIkTarget3->localPosition + haul::Vec3(0, 0, 0.078f);
  }
  if (A < -110) {
    open("rightOpen", true);
    // The share is 0.2 at -110 and 1 at -150, where the leg to target 5 takes over and ends at
    // -200.
    LerpToward(r1, *rightIkTarget4, A / -50 - 2);
  }
  if (A < -150) LerpToward(r1, *rightIkTarget5, A / -50 - 3);
  if (A < -190) {
    open("rightOpen", false);
    // Target 1 was blended above, so this new pose of target 5 reaches the hand in the next call.
    rightIkTarget5->localRotation = Then(rightHandDefaulRot5, -rightHandAngle, 0, rightHandAngle * 0.5f);
    rightIkTarget5->localPosition = rightHandDefaultPos5 - haul::Vec3(0, 0, rightHandAngle * 0.0016f);
  }
  if (A > 200) {
    // Rises from -60 at 200 to 0 at 260, unwinding the wrist from the pose held since 110; 230
    // gives -30 and a shift of 0.039 along z.
    rightHandAngle = std::clamp(A - 260, -60.0f, 0.0f);
    r1.localRotation = Then(rightHandDefaulRot3, rightHandAngle, 0, rightHandAngle * -0.5f);
    r1.localPosition = rightHandDefaultPos3 - haul::Vec3(0, 0, rightHandAngle * 0.0013f);
  }

  // The left hand, the mirror image.
  haul::Transform& l1 = *leftIkTarget;
  // The sides swap: a turn of 70 gives 30, and past 190 the count starts again from 280.
  leftHandAngle = std::clamp(A + (A > 190 ? -280.0f : -40.0f), 0.0f, 60.0f);
  l1.localRotation = Then(leftHandDefaulRot, -leftHandAngle, 0, leftHandAngle * -0.5f);
  l1.localPosition = leftHandDefaultPos - haul::Vec3(leftHandAngle * -0.0013f, 0, 0);
  if (A < -60) {
    LerpToward(l1, *leftIkTarget2, A / -30 - 2);
    open("leftOpen", true);
  } else {
    open("leftOpen", false);
  }
  if (A < -90) Between(l1, *leftIkTarget2, *leftIkTarget3, A / -30 - 3);
  // The closed grip at target 3, held down to -200.
  if (A < -110) {
    open("leftOpen", false);
    l1.localRotation = Then(leftIkTarget3->localRotation, -60, 0, -30);
    l1.localPosition = leftIkTarget3->localPosition + haul::Vec3(0, 0, 0.078f);
  }
  if (A > 110) {
    open("leftOpen", true);
    LerpToward(l1, *leftIkTarget4, A / 50 - 2);
  }
  if (A > 150) LerpToward(l1, *leftIkTarget5, A / 50 - 3);
  if (A > 190) {
    open("leftOpen", false);
    leftIkTarget5->localRotation = Then(leftHandDefaulRot5, -leftHandAngle, 0, leftHandAngle * -0.5f);
    leftIkTarget5->localPosition = leftHandDefaultPos5 - haul::Vec3(0, 0, leftHandAngle * 0.0016f);
  }
  if (A < -200) {
    // Positive, unlike the right hand's, so the signs below differ for the same unwinding: 60 at
    // -200, 30 at -230, 0 from -260 on.
    leftHandAngle = std::clamp(A + 260, 0.0f, 60.0f);
    l1.localRotation = Then(leftHandDefaulRot3, -leftHandAngle, 0, leftHandAngle * -0.5f);
    l1.localPosition = leftHandDefaultPos3 - haul::Vec3(0, 0, leftHandAngle * -0.0013f);
  }
}

// One weight per hand drives its elbow hint, position and rotation together. Each target and hint
// is checked by itself, so a missing one leaves the others working.
void hands::OnAnimatorIK(int /*layerIndex*/) {
  if (!anim) return;
  if (hintLeft) {
    anim->SetIKHintPositionWeight(haul::AvatarIKHint::LeftElbow, ikWeightLeft1);
    anim->SetIKHintPosition(haul::AvatarIKHint::LeftElbow, hintLeft->position());
  }
  if (hintRight) {
    anim->SetIKHintPositionWeight(haul::AvatarIKHint::RightElbow, ikWeightRight1);
    anim->SetIKHintPosition(haul::AvatarIKHint::RightElbow, hintRight->position());
  }
  if (leftIkTarget) {
    anim->SetIKPositionWeight(haul::AvatarIKGoal::LeftHand, ikWeightLeft1);
    anim->SetIKRotationWeight(haul::AvatarIKGoal::LeftHand, ikWeightLeft1);
    anim->SetIKPosition(haul::AvatarIKGoal::LeftHand, leftIkTarget->position());
    anim->SetIKRotation(haul::AvatarIKGoal::LeftHand, leftIkTarget->rotation());
  }
  if (rightIkTarget) {
    anim->SetIKPositionWeight(haul::AvatarIKGoal::RightHand, ikWeightRight1);
    anim->SetIKRotationWeight(haul::AvatarIKGoal::RightHand, ikWeightRight1);
    anim->SetIKPosition(haul::AvatarIKGoal::RightHand, rightIkTarget->position());
    anim->SetIKRotation(haul::AvatarIKGoal::RightHand, rightIkTarget->rotation());
  }
}
