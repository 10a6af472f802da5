/*
 * Maps SDL events to engine input events, appended to the caller's list. Translate chooses by
 * event type, and its helpers turn window or normalised coordinates into drawable pixels with y
 * pointing up. Between calls it remembers the touching fingers, their last positions and the left
 * mouse button, so that losing focus can cancel them where they were. SetSizes has to be given the
 * current sizes before positions are translated, or they are scaled by the old ones.
 */
#include "input/SdlEventTranslator.h"

#include <optional>

namespace haul {

namespace {

std::optional<Key> KeyFromSdl(SDL_Keycode k) {
  // Letters are mapped by offset, 'c' being Key::A + 2, so Key must keep A to Z consecutive and in
  // order.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;  // Android's back key
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_F3:
      return Key::F3;
    default:
      return std::nullopt;
  }
}

constexpr int kMouseFinger = 0;  // the finger InputState makes of the mouse

}  // namespace

// Sizes of zero or less are replaced, so FromWindow never divides by zero. The window is settled
// first because the drawable falls back to it, which makes the scale 1.
void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  windowWidth_ = windowWidth > 0 ? windowWidth : 1;
  windowHeight_ = windowHeight > 0 ? windowHeight : 1;
  drawableWidth_ = drawableWidth > 0 ? drawableWidth : windowWidth_;
  drawableHeight_ = drawableHeight > 0 ? drawableHeight : windowHeight_;
}

// SDL counts y down from the top, so it is flipped after scaling: with a 1280x720 window and a
// 2560x1440 drawable, (100, 50) becomes (200, 1340).
Vec2 SdlEventTranslator::FromWindow(int x, int y) const {
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  return Vec2(static_cast<float>(x) * sx, static_cast<float>(drawableHeight_) - static_cast<float>(y) * sy);
}

Vec2 SdlEventTranslator::FromNormalised(float x, float y) const {
  return Vec2(x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_));
}

int SdlEventTranslator::FingerFor(SDL_FingerID id, bool create) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The lowest free id, so a second touch after the first lifted is finger 1 again.
  int next = 1;
  for (bool taken = true; taken; ++next) {
    taken = false;
    for (const auto& [sdl, ours] : fingers_)
      if (ours == next) taken = true;
    // With ids 1 and 3 in use, 1 is taken and 2 is free. Leaving here skips the loop's ++next,
    // which would make the result 3.
    if (!taken) break;
  }
  fingers_[id] = next;
  return next;
}

void SdlEventTranslator::CancelAll(std::vector<InputEvent>& out) {
  for (const auto& [sdl, ours] : fingers_)
    out.push_back(InputEvent::TouchEvent(ours, TouchPhase::Canceled, lastFingerPosition_[ours]));
  // Once forgotten, these fingers get no id for later motion or lift events, which are then
  // dropped, so no Ended follows the Canceled.
  fingers_.clear();
  // The finger the held mouse button stands for goes too; the button itself is released when
  // its own release arrives.
  if (leftButtonHeld_)
    out.push_back(InputEvent::TouchEvent(kMouseFinger, TouchPhase::Canceled, lastMousePosition_));
}

bool SdlEventTranslator::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped, so a held key gives a single down.
      if (e.key.repeat) break;
      if (auto k = KeyFromSdl(e.key.keysym.sym))
        out.push_back(InputEvent::KeyEvent(*k, e.type == SDL_KEYDOWN));
      break;
    case SDL_TEXTINPUT:
      out.push_back(InputEvent::TextEvent(e.text.text));
      break;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const Vec2 p = FromWindow(e.motion.x, e.motion.y);
      out.push_back(InputEvent::MouseMoveEvent(p));
      lastMousePosition_ = p;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const Vec2 p = FromWindow(e.button.x, e.button.y);
      if (e.button.button == SDL_BUTTON_RIGHT) {
        out.push_back(InputEvent::MouseButtonEvent(p, down, InputEvent::Button::Right));
        break;
      }
      if (e.button.button != SDL_BUTTON_LEFT) break;
      out.push_back(InputEvent::MouseButtonEvent(p, down));
      leftButtonHeld_ = down;
      lastMousePosition_ = p;
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vec2 p = FromNormalised(e.tfinger.x, e.tfinger.y);
      const int id = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;  // a finger that went down before we listened
      const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
      out.push_back(InputEvent::TouchEvent(id, phase, p));
      lastFingerPosition_[id] = p;
      // Erased only after the event is out, which frees the small id for the next touch.
      if (phase == TouchPhase::Ended) fingers_.erase(e.tfinger.fingerId);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll(out);  // the system took the touches
      break;
    default:
      break;
  }
  return true;
}

}  // namespace haul
