#pragma once

#include <memory>

#include <haul/core/Behaviour.h>
#include <haul/core/Math.h>
#include <haul/scene/FieldTable.h>
#include <haul/ui/EventTrigger.h>
#include <haul/ui/UiImage.h>

// The car's on-screen steering wheel, a picture of the retained UI that takes the pointer's
// press, drags and release. Dragged round its centre it turns by the change of the pointer's
// angle from straight up (positive clockwise, to the right), up to maximumSteeringAngle
// either way; within 20 pixels of the centre the pointer does not turn it. Let go, it springs
// back to the centre at wheelReleasedSpeed. The picture is drawn turned as the wheel is.
class steeringwheel : public haul::BehaviourOf<steeringwheel> {
 public:
  haul::UiImage* UI_Element = nullptr;  // the wheel's picture, which receives the pointer's events
  haul::Rect rectT;                     // the picture's rectangle, taken at the start (screen pixels, y up)
  haul::Vec2 centerPoint{0, 0};         // screen pixels from the bottom left: the wheel's centre
  float maximumSteeringAngle = 200;     // degrees, either way
  float wheelReleasedSpeed = 200;       // degrees a second back to the centre
  float wheelAngle = 0;                 // degrees, positive turned clockwise
  float wheelPrevAngle = 0;             // the pointer's angle from straight up at the last event, degrees
  bool wheelBeingHeld = false;

  steeringwheel() = default;
  // A copy hooks its own events when it starts.
  steeringwheel(const steeringwheel& other);

  static void Fields(haul::FieldTable<steeringwheel>& t);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // wheelAngle as a share of its limit, -1 to 1.
  float GetClampedValue() const;
  float GetAngle() const { return wheelAngle; }

  // Hooks the three pointer events of the picture's event trigger (adding the trigger when
  // the picture has none) to PressEvent, DragEvent and ReleaseEvent, in that order.
  void InitEventsSystem();
  // The wheel's centre from the picture's corners on the screen.
  void UpdateRect();
  void PressEvent(const haul::PointerEventData& eventData);
  void DragEvent(const haul::PointerEventData& eventData);
  void ReleaseEvent(const haul::PointerEventData& eventData);

 private:
  // What the hooked events call through: emptied when this wheel goes, so a picture that
  // outlives it calls nothing.
  std::shared_ptr<steeringwheel*> hooked_;
};
