#pragma once

#include <haul/core/Behaviour.h>
#include <haul/core/Resources.h>
#include <haul/physics/ConfigurableJoint.h>
#include <haul/physics/RigidBody.h>
#include <haul/render/ScreenPicture.h>
#include <haul/scene/FieldTable.h>

// The truck's coupling point for the trailer, with the hitch state the trailer's wheels and
// the hitch button read. So far it only carries that state and its scene settings.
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
};
