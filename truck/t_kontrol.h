#pragma once

#include <haul/core/Behaviour.h>
#include <haul/core/Resources.h>
#include <haul/render/ScreenText.h>
#include <haul/scene/FieldTable.h>

// The steering wheel for the mouse: the touch wheel's rule with the left mouse button, a
// slightly different square, and the angle written into a screen text.
class t_kontrol : public haul::BehaviourOf<t_kontrol> {
 public:
  haul::ScreenText* kolguitext = nullptr;  // shows the angle
  haul::Vec2 deltaPivot{0, 0};
  float wheelFreeSpeed = 200;  // degrees a second back to the centre; 500 from the start
  haul::Picture wheelTexture;
  haul::Rect wheelPosition;
  haul::Vec2 wheelCenter{0, 0};
  float wheelTempAngle = 0;
  float maximumAngle = 400;
  float angle = 0;
  bool wheelBeingHeld = false;

  static void Fields(haul::FieldTable<t_kontrol>& t);
  void Start() override;
  void Update() override;
  void OnGUI() override;
  float GetAngle() const { return angle; }
};
