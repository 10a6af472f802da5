#pragma once

#include <string>

#include "haul/core/Math.h"
#include "haul/core/Resources.h"
#include "haul/gui/Gui.h"
#include "haul/input/InputSnapshot.h"

namespace haul {

// The house's full-screen advertisement, for the game's car kit: a picture, a headline, a
// call to action, the "Ad" mark, and a close button that shows after kCloseAfterSeconds
// (a countdown stands in its place until then). Escape, the phone's back key, closes it once
// the close button is there, and not before: the close button's wait is the advertiser's.
// Laid out in GUI pixels for any screen: the content keeps to the largest 16:9 box in the
// middle, over a backdrop that fills the screen.
class HouseAdScreen {
 public:
  static constexpr float kCloseAfterSeconds = 2.0f;

  enum class Outcome { Stay, ClosedByButton, ClosedByEscape, CallToAction };

  explicit HouseAdScreen(const Resources& resources);

  // A new advertisement goes up: its clock starts at 0.
  void Open();
  // One frame of it: time passes, the frame's input is answered, and it is drawn into a GUI
  // pass of its own (the caller begins and ends the pass). `input` with no pointer or keys
  // draws it without answering anything.
  Outcome Frame(float seconds, const InputSnapshot& input, Gui& gui);

  float seconds() const { return seconds_; }
  // Frame times are summed in floats: the button due after 120 frames must not slip a frame.
  bool closable() const { return seconds_ + 1e-4f >= kCloseAfterSeconds; }
  // GUI pixels (top left, y down) on a screen of that size.
  static Rect CloseButtonRect(float width, float height);
  static Rect CallToActionRect(float width, float height);

 private:
  void DrawContent(Gui& gui, float width, float height);

  Picture backdrop_, art_, callToAction_, badge_, close_, countdown_;
  float seconds_ = 0;
  bool callToActionHeld_ = false;  // shown pressed from the next pass
};

}  // namespace haul
