#pragma once

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// A camera a desktop user flies about a scene to look at it: while the right mouse button is
// held the mouse turns it (pitch stops short of straight up and down, so the view never flips
// over), and the movement keys (W/S, A/D or the arrows) fly it along its view, faster with
// left Shift held. A rigid body on its object keeps its rotation, so bumps do not spin the
// view. Phones have neither mouse nor keys; there it stays where it is.
class FreeflightCamera : public haul::BehaviourOf<FreeflightCamera> {
 public:
  static constexpr float kPitchLimit = 89.5f;  // degrees

  float speedNormal = 10;       // units per second
  float speedFast = 50;         // units per second, with left Shift held
  float mouseSensitivityX = 5;  // degrees per unit of the "Mouse X" axis
  float mouseSensitivityY = 5;  // degrees per unit of the "Mouse Y" axis
  float rotY = 0;               // degrees of pitch so far, positive looking up

  static void Fields(haul::FieldTable<FreeflightCamera>& t);

  void Start() override;
  void Update() override;
};
