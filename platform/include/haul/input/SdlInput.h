#pragma once

#include <functional>
#include <memory>

#include "haul/input/InputEvent.h"

namespace haul {

// The live input source of a windowed run: drains the window system's event queue once per
// frame into input events (see InputEvent), including a screen-size event whenever the
// window's drawable size changes. The mouse arrives as a mouse; InputState decides whether
// it is also a finger.
class SdlInput {
 public:
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Hands every event of the queue to `sink`, in order. Returns false when the player asked
  // to close the window.
  bool Pump(const std::function<void(const InputEvent&)>& sink);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace haul
