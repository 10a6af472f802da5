#pragma once

#include <cstdint>

#include <haul/core/Behaviour.h>
#include <haul/core/Resources.h>
#include <haul/scene/FieldTable.h>

// The touch steering wheel in the lower left of the driving screen. One finger that starts
// on it holds it and turns it; the accumulated angle (degrees, counter-clockwise positive,
// which can pass a full turn) is drawn as the picture's rotation, and the wheel springs back
// to the centre when let go. The truck steers by angle / -12.
class t_kontrolmobile : public haul::BehaviourOf<t_kontrolmobile> {
 public:
  haul::Vec2 deltaPivot{0, 0};  // GUI pixels from the square's centre to the turning point
  float wheelFreeSpeed = 100;   // degrees a second back to the centre; 600 from the start
  haul::Picture wheelTexture;
  float maximumAngle = 500;      // degrees, either way
  haul::Vec2 wheelCenter{0, 0};  // screen pixels from the bottom left
  float wheelTempAngle = 0;      // the holding finger's angle from straight up last frame
  bool wheelBeingHeld = false;
  haul::Rect wheelPosition;  // GUI pixels from the top left, fixed at the start
  std::int32_t touchId = -1;
  float angle = 0;  // degrees

  static void Fields(haul::FieldTable<t_kontrolmobile>& t);
  void Start() override;
  void Update() override;
  void OnGUI() override;
  float GetAngle() const { return angle; }
};
