#pragma once

#include <haul/core/Behaviour.h>
#include <haul/core/Resources.h>
#include <haul/physics/Collider.h>
#include <haul/physics/ConfigurableJoint.h>
#include <haul/physics/RigidBody.h>
#include <haul/render/ScreenPicture.h>
#include <haul/scene/FieldTable.h>

// The truck's coupling point for the trailer. While the trailer's coupling point overlaps it
// the hitch button shows its hitch picture and hitching is allowed; hitching hands the
// trailer's joint the truck's body, unhitching takes it back. The trailer's wheels and the
// hitch button read the state kept here.
class k_EngancheCamion : public haul::BehaviourOf<k_EngancheCamion> {
 public:
  haul::Picture texturatDesenganchar;           // the button's unhitch picture
  bool permitirEnganchar = false;               // the coupling points overlap: hitching is allowed
  bool enganchado = false;                      // the trailer is hitched
  haul::ConfigurableJoint* cfgJoint = nullptr;  // the trailer's joint
  haul::RigidBody* engancheCamion = nullptr;    // the truck's body, which the joint takes hold of
  haul::ScreenPicture* guiEnganche = nullptr;   // the hitch button's picture
  haul::Picture texturaEnganchar;               // the button's hitch picture

  static void Fields(haul::FieldTable<k_EngancheCamion>& t);

  void Start() override;
  void OnTriggerEnter(const haul::Collider& other) override;
  void OnTriggerStay(const haul::Collider& other) override;
  void OnTriggerExit(const haul::Collider& other) override;

  void Enganchar();
  void Desenganchar();

 private:
  // Our own coupling point meeting the trailer's, with the trailer not hitched yet.
  bool TrailerInReach(const haul::Collider& other) const;
};
