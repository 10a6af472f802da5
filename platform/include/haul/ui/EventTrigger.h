#pragma once

#include <functional>
#include <vector>

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/scene/FieldTable.h"

namespace haul {

enum class EventTriggerType {
  PointerDown,  // a finger (or the held mouse) came down on the graphic
  Drag,         // the finger that came down on it moved, wherever it is now
  PointerUp,    // that finger was lifted, wherever it is now
};

// What a pointer event tells its callbacks.
struct PointerEventData {
  int pointerId = 0;         // the finger; the mouse is finger 0
  Vec2 position{0, 0};       // pixels from the bottom left, now
  Vec2 delta{0, 0};          // pixels moved since the last event of this press
  Vec2 pressPosition{0, 0};  // where the press began
};

// The pointer events of the UiImage on its object (or on an object below it that has no
// trigger of its own), handed to code callbacks in the order they were added. The engine's
// UiEventSystem sends them. Entries are code, not scene data: a copy made by Instantiate
// starts without any, since the callbacks belong to the original's behaviours.
class EventTrigger : public BehaviourOf<EventTrigger> {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    std::function<void(const PointerEventData&)> callback;
  };
  std::vector<Entry> triggers;

  EventTrigger() = default;
  EventTrigger(const EventTrigger& other) : BehaviourOf<EventTrigger>(other) {}

  static void Fields(FieldTable<EventTrigger>& t);

  void Add(EventTriggerType type, std::function<void(const PointerEventData&)> callback);
  // Calls every entry of that type; entries added by a callback wait for the next event.
  void Send(EventTriggerType type, const PointerEventData& data);
};

}  // namespace haul
