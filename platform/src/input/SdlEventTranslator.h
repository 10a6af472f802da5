#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "haul/input/InputEvent.h"

namespace haul {

// Turns SDL's events into the engine's input events: positions in drawable pixels from the
// bottom left, and touch fingers with small ids (from 1) that stay the same for a touch's
// life. SDL's mouse events made up from touches are dropped, so a touch never counts twice.
// The mouse stays a mouse here: InputState makes it finger 0 for every source alike.
class SdlEventTranslator {
 public:
  // The window's size in its own coordinates and in drawable pixels (they differ on
  // high-density screens).
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

  // Appends what one SDL event means to `out`. Returns false for a request to quit.
  bool Translate(const SDL_Event& event, std::vector<InputEvent>& out);

 private:
  Vec2 FromWindow(int x, int y) const;
  Vec2 FromNormalised(float x, float y) const;
  int FingerFor(SDL_FingerID id, bool create);
  void CancelAll(std::vector<InputEvent>& out);

  int windowWidth_ = 1280, windowHeight_ = 720;
  int drawableWidth_ = 1280, drawableHeight_ = 720;
  bool leftButtonHeld_ = false;
  Vec2 lastMousePosition_{0, 0};
  std::map<SDL_FingerID, int> fingers_;  // SDL's finger -> our id (1, 2, ...; 0 is the mouse)
  std::map<int, Vec2> lastFingerPosition_;
};

}  // namespace haul
