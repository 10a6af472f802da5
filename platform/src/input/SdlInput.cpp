#include "haul/input/SdlInput.h"

#include <SDL.h>

#include "input/SdlEventTranslator.h"

namespace haul {

struct SdlInput::Impl {
  SdlEventTranslator translator;
  int drawableWidth = 0, drawableHeight = 0;
  std::vector<InputEvent> events;
};

SdlInput::SdlInput() : impl_(std::make_unique<Impl>()) {
  // Touches must not also arrive as mouse events, nor the mouse as touches: the input state
  // presents the mouse as a finger itself, exactly once.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_StartTextInput();
}

SdlInput::~SdlInput() {
  SDL_StopTextInput();
}

bool SdlInput::Pump(const std::function<void(const InputEvent&)>& sink) {
  Impl& m = *impl_;
  m.events.clear();
  // A resize waiting in the queue reaches the sizes now, so this frame is laid out for it.
  SDL_PumpEvents();
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    m.translator.SetSizes(ww, wh, dw, dh);
    if (dw != m.drawableWidth || dh != m.drawableHeight) {
      m.drawableWidth = dw;
      m.drawableHeight = dh;
      m.events.push_back(InputEvent::ScreenEvent(dw, dh));
    }
  }
  bool running = true;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (!m.translator.Translate(e, m.events)) running = false;
  for (const InputEvent& ev : m.events) sink(ev);
  return running;
}

}  // namespace haul
