#pragma once

#include <cstdint>

#include <vector>

#include "haul/core/Engine.h"
#include "haul/ui/EventTrigger.h"
#include "haul/ui/UiImage.h"

namespace haul {

// Sends the retained UI its pointer events, once a frame as the frame's input takes effect,
// from the touches of the input snapshot (on a desktop the held left mouse button is finger
// 0 there, so the mouse works the same graphics). A touch that begins goes to the top-most
// graphic under it (the highest depth; of equal depths the one later in the scene, which is
// drawn over the other); its moves and its end go to the graphic it began on, wherever the
// finger is by then, as drags and a release. The graphic's events go to the EventTrigger on
// its object or on the nearest object above it that has one; a graphic without one still
// takes the press, so nothing below it sees it. A finger that vanishes without ending (a
// frame held by an advertisement) is released where it was last seen.
//
// Destroy it before its engine: it takes itself off the engine's systems when it goes.
class UiEventSystem : public EngineSystem {
 public:
  explicit UiEventSystem(Engine& engine);
  UiEventSystem(const UiEventSystem&) = delete;
  UiEventSystem& operator=(const UiEventSystem&) = delete;
  ~UiEventSystem() override;

  void FrameInput() override;
  void ObjectRemoved(SceneObject& object) override;
  void SceneUnloaded() override;

  // The graphic a press at this point (pixels from the bottom left) would go to; null if none.
  UiImage* Raycast(Vec2 screenPoint) const;
  // True while a finger that came down on this graphic is still down.
  bool IsPressed(const UiImage& graphic) const;
  // The system the engine runs, if any.
  static UiEventSystem* Find(const Engine& engine);

 private:
  struct Press {
    int fingerId = 0;
    UiImage* graphic = nullptr;  // null once the graphic is gone: the rest of the press is dropped
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
  };

  void Send(const Press& press, EventTriggerType type, Vec2 position, Vec2 delta) const;

  Engine& engine_;
  std::vector<Press> presses_;
  // The enabled graphics on active objects in scene order, listed again only after the
  // scene's make-up changed: every press would otherwise look through thousands of objects.
  mutable std::vector<UiImage*> shown_;
  mutable std::uint64_t shownAt_ = ~std::uint64_t{0};  // the engine's count of scene changes; ~0: never
};

}  // namespace haul
