#pragma once

#include <haul/core/Behaviour.h>
#include <haul/core/SceneObject.h>
#include <haul/physics/ConfigurableJoint.h>
#include <haul/physics/WheelCollider.h>
#include <haul/scene/FieldTable.h>

#include "trailer/k_EngancheCamion.h"

// A visible wheel following its physics wheel every frame: it sits where the wheel meets the
// ground (or hangs at full travel), steers and spins with it, and drops a skid mark while the
// tyre slides sideways. On a trailer wheel it also keeps the trailer joint's z motion locked
// while hitched, and frees it and holds the wheel braked while unhitched.
class k_WheelAlignment : public haul::BehaviourOf<k_WheelAlignment> {
 public:
  haul::WheelCollider* CorrespondingCollider = nullptr;
  // Whose revolutions spin a hitched trailer wheel; the wheel's own collider everywhere else.
  haul::WheelCollider* CorrespondingColliderRotation = nullptr;
  haul::SceneObject* SlipTemplate = nullptr;     // copied at the contact while sliding; none: no marks
  haul::ConfigurableJoint* cfgJoint = nullptr;   // the trailer's joint, on trailer wheels only
  bool acoplado = false;                         // this is a trailer wheel
  k_EngancheCamion* engancheAcoplado = nullptr;  // the coupling that says whether it is hitched
  float RotationValue = 0;                       // degrees about the axle, unbounded

  static void Fields(haul::FieldTable<k_WheelAlignment>& t);

  void Start() override;
  void Update() override;

 private:
  // A trailer wheel with its joint: it follows the hitch state.
  bool TowedWheel() const;
};
