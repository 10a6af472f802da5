#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "haul/input/InputEvent.h"

namespace haul {

// Turns SDL's events into the engine's input events: positions in drawable pixels from the
// bottom left, touch fingers with small ids that stay the same for a touch's life, and, on
// desktop, the left mouse button presented as finger 0 as well, so touch-only controls work
// with a mouse. SDL's mouse events made up from touches are dropped, so a touch never
// counts twice.
class SdlEventTranslator {
 public:
  struct Settings {
    bool mouseAsFinger = true;     // desktop: the mouse is also finger 0
    bool mouseFingerOnly = false;  // phone mode: the mouse is a finger and nothing else
  };

  explicit SdlEventTranslator(Settings settings) : settings_(settings) {}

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

  Settings settings_;
  int windowWidth_ = 1280, windowHeight_ = 720;
  int drawableWidth_ = 1280, drawableHeight_ = 720;
  bool mouseFingerDown_ = false;
  std::map<SDL_FingerID, int> fingers_;  // SDL's finger -> our id (1, 2, ...; 0 is the mouse)
  std::map<int, Vec2> lastFingerPosition_;
};

}  // namespace haul
