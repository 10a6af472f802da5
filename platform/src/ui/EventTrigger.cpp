#include "haul/ui/EventTrigger.h"

#include <utility>

namespace haul {

void EventTrigger::Fields(FieldTable<EventTrigger>& /*t*/) {}

void EventTrigger::Add(EventTriggerType type, std::function<void(const PointerEventData&)> callback) {
  triggers.push_back(Entry{type, std::move(callback)});
}

void EventTrigger::Send(EventTriggerType type, const PointerEventData& data) {
  const std::size_t n = triggers.size();
  for (std::size_t i = 0; i < n && i < triggers.size(); ++i) {
    if (triggers[i].eventID != type || !triggers[i].callback) continue;
    // A copy: the callback may add entries, which moves the list.
    const auto callback = triggers[i].callback;
    callback(data);
  }
}

}  // namespace haul
