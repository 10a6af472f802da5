/*
 * Turns pointer events on a picture into a steering angle. Start finds the picture's centre and
 * hooks the events; a press then sets wheelPrevAngle, each drag applies the change since the last
 * event to wheelAngle, and a release makes one last drag. Update runs the spring only while
 * wheelBeingHeld is false, then turns the picture to match. The hooks reach the wheel through
 * hooked_, which OnDestroy empties.
 */
#include "car/steeringwheel.h"

#include <algorithm>
#include <cmath>

#include <haul/core/Engine.h>

namespace {

constexpr float kDeadZone = 20;  // pixels round the centre where the pointer does not turn the wheel

// The unsigned angle in degrees (0 to 180) between straight up and `v`; 0 for no vector.
float AngleFromUp(haul::Vec2 v) {
  const float length = glm::length(v);
  if (length < 1e-6f) return 0;
  return glm::degrees(std::acos(std::clamp(v.y / length, -1.0f, 1.0f)));
}

}  // namespace

void steeringwheel::Fields(haul::FieldTable<steeringwheel>& t) {
  t.Field("UI_Element", &steeringwheel::UI_Element)
      .Required()
      .Field("rectT", &steeringwheel::rectT)
      .Field("centerPoint", &steeringwheel::centerPoint)
      .Field("maximumSteeringAngle", &steeringwheel::maximumSteeringAngle)
      .Range(0, 100000)
      .Field("wheelReleasedSpeed", &steeringwheel::wheelReleasedSpeed)
      .Range(0, 100000)
      .Field("wheelAngle", &steeringwheel::wheelAngle)
      .Range(-100000, 100000)
      .Field("wheelPrevAngle", &steeringwheel::wheelPrevAngle)
      .Field("wheelBeingHeld", &steeringwheel::wheelBeingHeld);
}

// hooked_ is left out: sharing it would send the copy's events to the first wheel, and destroying
// either would cut off both. A new field has to be added to this list by hand.
steeringwheel::steeringwheel(const steeringwheel& other)
    : BehaviourOf<steeringwheel>(other),
      UI_Element(other.UI_Element),
      rectT(other.rectT),
      centerPoint(other.centerPoint),
      maximumSteeringAngle(other.maximumSteeringAngle),
      wheelReleasedSpeed(other.wheelReleasedSpeed),
      wheelAngle(other.wheelAngle),
      wheelPrevAngle(other.wheelPrevAngle),
      wheelBeingHeld(other.wheelBeingHeld) {}

void steeringwheel::Start() {
  if (!UI_Element) return;
  rectT = UI_Element->ScreenRect();
  InitEventsSystem();
  UpdateRect();
}

void steeringwheel::InitEventsSystem() {
  if (!UI_Element) return;
  haul::SceneObject& graphic = UI_Element->object();
  auto* trigger = graphic.GetComponent<haul::EventTrigger>();
  if (!trigger) trigger = graphic.AddComponent<haul::EventTrigger>();
  if (!hooked_) hooked_ = std::make_shared<steeringwheel*>(this);
  // The handlers hold only a weak pointer, so the trigger does not keep the cell alive once the
  // wheel has dropped it.
  const std::weak_ptr<steeringwheel*> self = hooked_;
  trigger->Add(haul::EventTriggerType::PointerDown, [self](const haul::PointerEventData& e) {
    if (auto w = self.lock(); w && *w) (*w)->PressEvent(e);
  });
  trigger->Add(haul::EventTriggerType::Drag, [self](const haul::PointerEventData& e) {
    if (auto w = self.lock(); w && *w) (*w)->DragEvent(e);
  });
  trigger->Add(haul::EventTriggerType::PointerUp, [self](const haul::PointerEventData& e) {
    if (auto w = self.lock(); w && *w) (*w)->ReleaseEvent(e);
  });
}

void steeringwheel::OnDestroy() {
  if (hooked_) *hooked_ = nullptr;
  hooked_.reset();
}

void steeringwheel::UpdateRect() {
  if (!UI_Element) return;
  // Corners: bottom left, top left, top right, bottom right.
  const auto corners = UI_Element->Corners();
  const float left = corners[0].x, top = corners[1].y;
  const float width = corners[2].x - corners[1].x, height = corners[1].y - corners[0].y;
  centerPoint = haul::Vec2(left + width / 2, top - height / 2);
}

float steeringwheel::GetClampedValue() const {
  return maximumSteeringAngle != 0 ? wheelAngle / maximumSteeringAngle : 0.0f;
}

void steeringwheel::PressEvent(const haul::PointerEventData& eventData) {
  wheelBeingHeld = true;
  // Measured from where the pointer lands, so the wheel does not jump towards it on the first
  // drag.
  wheelPrevAngle = AngleFromUp(eventData.position - centerPoint);
}

void steeringwheel::DragEvent(const haul::PointerEventData& eventData) {
  const haul::Vec2 fromCentre = eventData.position - centerPoint;
  const float a = AngleFromUp(fromCentre);
  if (glm::length(fromCentre) > kDeadZone) {
    // The angle is unsigned, so the side decides the sign: turning clockwise on the right goes
    // from 30 to 50 and adds 20; on the left it goes from 150 to 130, and subtracting -20 adds 20
    // again.
    if (eventData.position.x > centerPoint.x)
      wheelAngle += a - wheelPrevAngle;
    else
      wheelAngle -= a - wheelPrevAngle;
  }
  wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
  // Kept up to date inside the dead zone too; otherwise leaving it would apply the whole change at
  // once.
  wheelPrevAngle = a;
}

void steeringwheel::ReleaseEvent(const haul::PointerEventData& eventData) {
  DragEvent(eventData);
  wheelBeingHeld = false;
}

void steeringwheel::Update() {
  if (!wheelBeingHeld && std::abs(wheelAngle) > 1e-6f) {
    const float step = wheelReleasedSpeed * engine().time().deltaTime;
    // At 200 degrees a second and 0.02 s a frame the step is 4: from 10 the wheel goes to 6, 2,
    // then 0, not past it to -2.
    if (std::abs(wheelAngle) > step)
      wheelAngle -= std::copysign(step, wheelAngle);
    else
      wheelAngle = 0;
  }
  if (UI_Element) UI_Element->rotation = -wheelAngle;
}
