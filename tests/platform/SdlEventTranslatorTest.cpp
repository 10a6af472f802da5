// How the window system's events become the game's input: positions, fingers, the mouse as
// finger 0, and no touch counted twice.
#include <gtest/gtest.h>

#include "input/SdlEventTranslator.h"

namespace haul {
namespace {

// Feeds hand-built SDL events to a translator and compares the whole list it appends to one
// vector, so a missing, extra or misplaced event fails the test. Mouse and Finger give positions
// in SDL's own terms: window points for the mouse, fractions of the window for fingers, both with
// y growing downward. The expected values are drawable pixels with y growing upward. Each test
// keeps one translator throughout, because held buttons and finger ids carry over from one event
// to the next.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(SdlEventTranslator, TheMouseStaysAMouseInDrawablePixelsAndLosingFocusCancelsItsFinger) {
  SdlEventTranslator t;
  t.SetSizes(640, 360, 1280, 720);  // a high-density screen: two pixels a point
  std::vector<InputEvent> out;
  // Two steps at once: x is 100 * 2 = 200, and y is turned over before scaling, (360 - 60) * 2 =
  // 600.
  t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 100, 60), out);
  t.Translate(Mouse(SDL_MOUSEMOTION, 110, 60), out);
  t.Translate(Mouse(SDL_MOUSEBUTTONUP, 110, 60), out);
  t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 120, 60, SDL_BUTTON_MIDDLE), out);  // not the game's
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  t.Translate(focus, out);  // nothing held: nothing to cancel
  // Now the left button is held at (240, 600), so the second focus loss has a press to end.
  t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 120, 60), out);
  t.Translate(focus, out);
  // The lost press ends as a cancelled touch of finger 0, not as a button release, although the
  // press itself arrived as a mouse event.
  EXPECT_EQ(out, (std::vector<InputEvent>{InputEvent::MouseButtonEvent({200, 600}, true),
                                          InputEvent::MouseMoveEvent({220, 600}),
                                          InputEvent::MouseButtonEvent({220, 600}, false),
                                          InputEvent::MouseButtonEvent({240, 600}, true),
                                          InputEvent::TouchEvent(0, TouchPhase::Canceled, {240, 600})}));
}

TEST(SdlEventTranslator, FingersKeepSmallStableIdsAndTouchMadeMouseEventsAreDropped) {
  SdlEventTranslator t;
  t.SetSizes(1280, 720, 1280, 720);
  std::vector<InputEvent> out;
  // The large SDL id 9001 becomes 1, since 0 stands for the mouse. The height is (1 - 0.25) * 720
  // = 540.
  t.Translate(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f), out);
  // Only the which value tells this press from a real one; its place is the finger's own, 0.25 *
  // 1280 = 320 and 0.25 * 720 = 180.
  t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 320, 180, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
              out);  // made up from it
  t.Translate(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), out);
  t.Translate(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.75f), out);
  t.Translate(Finger(SDL_FINGERUP, 9001, 0.5f, 0.75f), out);
  t.Translate(Finger(SDL_FINGERDOWN, 5, 0, 1), out);              // takes the freed id 1
  t.Translate(Finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f), out);  // never went down: ignored
  EXPECT_EQ(out, (std::vector<InputEvent>{
                     InputEvent::TouchEvent(1, TouchPhase::Began, {320, 540}),
                     InputEvent::TouchEvent(2, TouchPhase::Began, {640, 360}),
                     InputEvent::TouchEvent(1, TouchPhase::Moved, {640, 180}),
                     InputEvent::TouchEvent(1, TouchPhase::Ended, {640, 180}),
                     InputEvent::TouchEvent(1, TouchPhase::Began, {0, 0}),
                 }));
}

TEST(SdlEventTranslator, KeysBackKeyFocusLossAndQuit) {
  SdlEventTranslator t;
  std::vector<InputEvent> out;
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_AC_BACK;  // Android's back key is Escape to the game
  t.Translate(e, out);
  e.key.repeat = 1;  // held keys repeat; only the first press counts
  t.Translate(e, out);
  e.type = SDL_KEYUP;
  // The struct is used again, so the repeat mark must be cleared to make this a plain release. W
  // was never pressed here, yet its release is passed on.
  e.key.repeat = 0;
  e.key.keysym.sym = SDLK_w;
  t.Translate(e, out);
  // No sizes were set, and the middle of the screen still comes out as (640, 360): the translator
  // starts out as 1280 x 720.
  t.Translate(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), out);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  t.Translate(focus, out);
  EXPECT_EQ(out, (std::vector<InputEvent>{InputEvent::KeyEvent(Key::Escape, true),
                                          InputEvent::KeyEvent(Key::W, false),
                                          InputEvent::TouchEvent(1, TouchPhase::Began, {640, 360}),
                                          InputEvent::TouchEvent(1, TouchPhase::Canceled, {640, 360})}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Quitting is told by the return value, which is false here, so a caller has to look at it.
  EXPECT_FALSE(t.Translate(quit, out));
}

TEST(SdlEventTranslator, TypedTextArrivesWholeAndBackspaceAsAKey) {
  // A keyboard sends the keys and the text they make apart; Turkish letters come as UTF-8.
  SdlEventTranslator t;
  std::vector<InputEvent> out;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The event holds its text in a fixed array, so the copy is bounded by that array's size. The
  // two letters take four bytes and the ending zero.
  SDL_strlcpy(text.text.text, "ğŞ", sizeof text.text.text);
  t.Translate(text, out);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  t.Translate(key, out);
  EXPECT_EQ(out, (std::vector<InputEvent>{InputEvent::TextEvent("ğŞ"),
                                          InputEvent::KeyEvent(Key::Backspace, true)}));
}

}  // namespace
}  // namespace haul
