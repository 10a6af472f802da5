/*
 * Turns the touches of each frame's input snapshot into PointerDown, Drag and PointerUp events for
 * the graphic a finger first landed on. FrameInput keeps one Press per finger in presses_, Raycast
 * chooses the graphic when a touch begins, and Send passes the event to the nearest EventTrigger
 * at or above it. The graphic stays fixed for the whole press, even when the finger slides off it.
 */
#include "haul/ui/UiEventSystem.h"

#include <algorithm>

namespace haul {

namespace {

// Visits an object's own images before its children's and skips the whole subtree of an inactive
// object; the tie-break in Raycast rests on this order.
template <class Visit>
void ForEachShown(const SceneObject& o, const Visit& visit) {
  if (!o.activeSelf()) return;
  for (const auto& b : o.behaviours())
    if (auto* image = dynamic_cast<UiImage*>(b.get()); image && image->enabled()) visit(*image);
  for (const auto& c : o.children()) ForEachShown(*c, visit);
}

EventTrigger* HandlerOf(const UiImage& graphic) {
  for (SceneObject* o = &graphic.object(); o; o = o->parent())
    if (auto* trigger = o->GetComponent<EventTrigger>()) return trigger;
  return nullptr;
}

}  // namespace

UiEventSystem::UiEventSystem(Engine& engine) : engine_(engine) {}

UiEventSystem::~UiEventSystem() {
  engine_.RemoveSystem(this);
}

UiEventSystem* UiEventSystem::Find(const Engine& engine) {
  for (EngineSystem* s : engine.systems())
    if (auto* ui = dynamic_cast<UiEventSystem*>(s)) return ui;
  return nullptr;
}

UiImage* UiEventSystem::Raycast(Vec2 screenPoint) const {
  // The list holds raw pointers and is rebuilt only when the scene's change count differs, so it
  // relies on that count moving whenever an image is added or destroyed.
  if (shownAt_ != engine_.sceneChanges()) {
    shown_.clear();
    for (const auto& root : engine_.roots())
      ForEachShown(*root, [&](UiImage& image) { shown_.push_back(&image); });
    shownAt_ = engine_.sceneChanges();
  }
  // Depths 1, 3 and 3 under the point, in scene order, give the third image.
  UiImage* top = nullptr;
  for (UiImage* image : shown_) {
    if (!image->raycastTarget || !image->HitTest(screenPoint)) continue;
    // Scene order: a later one of the same depth is drawn over an earlier one.
    if (!top || image->depth >= top->depth) top = image;
  }
  return top;
}

bool UiEventSystem::IsPressed(const UiImage& graphic) const {
  return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.graphic == &graphic; });
}

void UiEventSystem::Send(const Press& press, EventTriggerType type, Vec2 position, Vec2 delta) const {
  if (!press.graphic) return;
  EventTrigger* trigger = HandlerOf(*press.graphic);
  if (!trigger || !trigger->isActiveAndEnabled()) return;
  trigger->Send(type, PointerEventData{press.fingerId, position, delta, press.pressPosition});
}

void UiEventSystem::FrameInput() {
  const InputSnapshot& input = engine_.input();
  // Fingers gone from the screen without an end are lifted where they were last seen.
  for (auto it = presses_.begin(); it != presses_.end();) {
    const bool present = std::any_of(input.touches.begin(), input.touches.end(),
                                     [&](const Touch& t) { return t.fingerId == it->fingerId; });
    if (present) {
      ++it;
      continue;
    }
    // Copied and erased before the send, so IsPressed no longer counts this press while the
    // callback runs.
    const Press gone = *it;
    it = presses_.erase(it);
    Send(gone, EventTriggerType::PointerUp, gone.position, Vec2(0, 0));
  }
  for (const Touch& t : input.touches) {
    auto press = std::find_if(presses_.begin(), presses_.end(),
                              [&](const Press& p) { return p.fingerId == t.fingerId; });
    switch (t.phase) {
      case TouchPhase::Began: {
        if (press != presses_.end()) {
          // The same finger again without an end in between: the old press ends first.
          const Press old = *press;
          presses_.erase(press);
          Send(old, EventTriggerType::PointerUp, old.position, Vec2(0, 0));
        }
        UiImage* graphic = Raycast(t.position);
        // A touch that starts on no graphic leaves no press, so its later moves and its end are
        // ignored.
        if (!graphic) break;
        presses_.push_back(Press{t.fingerId, graphic, t.position, t.position});
        Send(presses_.back(), EventTriggerType::PointerDown, t.position, Vec2(0, 0));
        break;
      }
      case TouchPhase::Moved: {
        if (press == presses_.end()) break;
        // Measured from the last seen position: going from (10, 10) to (14, 10) gives (4, 0), and
        // an unchanged position sends nothing.
        const Vec2 delta = t.position - press->position;
        if (delta == Vec2(0, 0)) break;
        press->position = t.position;
        Send(*press, EventTriggerType::Drag, t.position, delta);
        break;
      }
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        if (press == presses_.end()) break;
        const Press ended = *press;
        presses_.erase(press);
        Send(ended, EventTriggerType::PointerUp, t.position, t.position - ended.position);
        break;
      }
    }
  }
}

void UiEventSystem::ObjectRemoved(SceneObject& object) {
  // The press stays with a null graphic, so Send drops its remaining events instead of following a
  // dangling pointer.
  for (Press& p : presses_)
    for (const auto& b : object.behaviours())
      if (p.graphic == b.get()) p.graphic = nullptr;
}

void UiEventSystem::SceneUnloaded() {
  presses_.clear();
}

}  // namespace haul
