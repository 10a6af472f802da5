#pragma once

#include <haul/animation/Animator.h>
#include <haul/core/Behaviour.h>
#include <haul/core/Math.h>
#include <haul/core/Transform.h>
#include <haul/scene/FieldTable.h>

class car;

// The driver's hands on the cabin's steering wheel, hand over hand. Every frame it moves the
// hands' inverse-kinematics targets from the wheel's turn: each hand grips its place on the
// rim (target 1, which turns with the wheel) with its wrist turning as the wheel turns, and
// past a certain turn lets go, opens and travels through reference poses (targets 2 to 5) to
// grip again further round. In the animator's inverse-kinematics pass it hands the targets
// and the elbow hints to the animator.
class hands : public haul::BehaviourOf<hands>, public haul::AnimatorIkReceiver {
 public:
  haul::Animator* anim = nullptr;  // the animator of this object, taken at the start
  float ikWeightLeft1 = 1;
  float ikWeightRight1 = 1;
  haul::Transform* leftIkTarget = nullptr;
  haul::Transform* leftIkTarget2 = nullptr;
  haul::Transform* leftIkTarget3 = nullptr;
  haul::Transform* leftIkTarget4 = nullptr;
  haul::Transform* leftIkTarget5 = nullptr;
  haul::Transform* rightIkTarget = nullptr;
  haul::Transform* rightIkTarget2 = nullptr;
  haul::Transform* rightIkTarget3 = nullptr;
  haul::Transform* rightIkTarget4 = nullptr;
  haul::Transform* rightIkTarget5 = nullptr;
  haul::Transform* hintLeft = nullptr;
  haul::Transform* hintRight = nullptr;
  float steerangle = 0;      // degrees: the cabin wheel's turn this frame, within +-340
  float rightHandAngle = 0;  // degrees of wrist turn
  float leftHandAngle = 0;   // degrees of wrist turn
  float test = 0;
  haul::Quat rightHandDefaulRot{1, 0, 0, 0};
  haul::Vec3 rightHandDefaultPos{0, 0, 0};
  haul::Quat leftHandDefaulRot{1, 0, 0, 0};
  haul::Vec3 leftHandDefaultPos{0, 0, 0};
  haul::Quat rightHandDefaulRot3{1, 0, 0, 0};
  haul::Vec3 rightHandDefaultPos3{0, 0, 0};
  haul::Quat leftHandDefaulRot3{1, 0, 0, 0};
  haul::Vec3 leftHandDefaultPos3{0, 0, 0};
  haul::Quat rightHandDefaulRot5{1, 0, 0, 0};
  haul::Vec3 rightHandDefaultPos5{0, 0, 0};
  haul::Quat leftHandDefaulRot5{1, 0, 0, 0};
  haul::Vec3 leftHandDefaultPos5{0, 0, 0};

  static void Fields(haul::FieldTable<hands>& t);

  void Start() override;
  void Update() override;
  void OnAnimatorIK(int layerIndex) override;

  // The targets' poses for a cabin-wheel turn of `angle` degrees (what Update does with the
  // car's turn).
  void Pose(float angle);

 private:
  const car* Car() const;
};
