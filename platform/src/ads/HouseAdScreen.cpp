/*
 * Lays out and draws the full-screen advertisement and turns the frame's input into an outcome for
 * the caller. Each Frame adds to the clock, draws the content, then puts the controls over it; the
 * clock decides whether the corner holds a countdown or a working close button. Frame only reports
 * an outcome and goes on drawing if called again, so taking the advertisement down is the caller's
 * part, and Open must come before each new showing to restart the clock.
 */
#include "HouseAdScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace haul {

namespace {

constexpr const char* kKicker = "FROM THE MAKERS OF HAUL";
constexpr const char* kHeadline = "CAR KIT";
constexpr const char* kBody =
    "Throw a rear-wheel-drive coup\xC3\xA9 sideways through the hills: your own gears, your own skid "
    "marks.";
constexpr const char* kCallToAction = "PLAY FREE";
constexpr const char* kBadge = "Ad";

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kYellow{1, 0.83f, 0.22f, 1};  // the palette's #f7c531 under the GUI's text tint
constexpr Color kMist{0.80f, 0.86f, 0.95f, 1};
constexpr Color kClear{1, 1, 1, 0};  // no panel behind a control

// The largest 16:9 box in the middle of the screen, which the content keeps to.
struct ContentBox {
  float x, y, width, height;
  ContentBox(float screenWidth, float screenHeight) {
    // The tighter side decides: 2400 x 1080 gives a 1920 x 1080 box with x = 240, and 1280 x 800
    // gives 1280 x 720 with y = 40.
    width = std::min(screenWidth, screenHeight * 16 / 9);
    height = width * 9 / 16;
    x = (screenWidth - width) / 2;
    y = (screenHeight - height) / 2;
  }
  Rect At(float fx, float fy, float fw, float fh) const {
    return Rect{x + fx * width, y + fy * height, fw * width, fh * height};
  }
  // The floor of 1 keeps a tiny screen from rounding a font size down to 0. At a box height of
  // 720, a share of 0.032 is 23.04, so 23.
  int Font(float share) const { return std::max(1, static_cast<int>(std::lround(share * height))); }
};

}  // namespace

HouseAdScreen::HouseAdScreen(const Resources& resources)
    : backdrop_(resources.LoadPicture("HouseAdBackdrop")),
      art_(resources.LoadPicture("HouseAdCarKit")),
      callToAction_(resources.LoadPicture("HouseAdButton")),
      badge_(resources.LoadPicture("HouseAdBadge")),
      close_(resources.LoadPicture("HouseAdClose")),
      countdown_(resources.LoadPicture("HouseAdCountdown")) {}

void HouseAdScreen::Open() {
  seconds_ = 0;
  callToActionHeld_ = false;
}

// Sized by the content box but anchored to the screen's own corner, so on a wide screen it lies
// outside the box. At 1280 x 720 the size is 61.2 and the margin 18, which puts x at 1200.8. Frame
// and HouseAdvertising::state both use it, so the reported place matches the drawn one.
Rect HouseAdScreen::CloseButtonRect(float width, float height) {
  const ContentBox box(width, height);
  const float size = 0.085f * box.height, margin = 0.025f * box.height;
  return Rect{width - margin - size, margin, size, size};
}

Rect HouseAdScreen::CallToActionRect(float width, float height) {
  return ContentBox(width, height).At(0.63f, 0.68f, 0.26f, 0.12f);
}

void HouseAdScreen::DrawContent(Gui& gui, float width, float height) {
  const ContentBox box(width, height);
  gui.DrawPicture(Rect{0, 0, width, height}, backdrop_);
  gui.DrawPicture(box.At(0.04f, 0.12f, 0.56f, 0.76f), art_);

  gui.skin.label.bold = false;
  gui.skin.label.fontSize = box.Font(0.032f);
  gui.contentColor = kYellow;
  gui.Label(box.At(0.63f, 0.17f, 0.35f, 0.06f), kKicker);

  gui.skin.label.bold = true;
  gui.skin.label.fontSize = box.Font(0.105f);
  gui.contentColor = kWhite;
  gui.Label(box.At(0.63f, 0.23f, 0.35f, 0.16f), kHeadline);

  gui.skin.label.bold = false;
  gui.skin.label.fontSize = box.Font(0.040f);
  gui.contentColor = kMist;
  gui.Label(box.At(0.63f, 0.41f, 0.33f, 0.25f), kBody);

  const float badgeHeight = 0.045f * box.height;
  const Rect badge{0.025f * box.height, 0.025f * box.height, badgeHeight * 2, badgeHeight};
  gui.contentColor = kWhite;
  gui.DrawPicture(badge, badge_);
  gui.contentColor = kYellow;
  gui.skin.box.bold = true;
  gui.skin.box.fontSize = std::max(1, static_cast<int>(std::lround(badgeHeight * 0.62f)));
  // A box's text sits at its upper centre: start it so that one line fills the middle.
  gui.Box(Rect{badge.x, badge.y + badgeHeight * 0.19f - 4, badge.width, badgeHeight}, kBadge);
}

HouseAdScreen::Outcome HouseAdScreen::Frame(float seconds, const InputSnapshot& input, Gui& gui) {
  // A negative step counts as 0, so the clock never runs back; a step of 0 draws without bringing
  // the close button nearer.
  seconds_ += std::max(seconds, 0.0f);
  const float width = static_cast<float>(gui.width()), height = static_cast<float>(gui.height());
  gui.color = kWhite;
  gui.backgroundColor = kClear;
  gui.contentColor = kWhite;
  DrawContent(gui, width, height);

  Outcome outcome = Outcome::Stay;
  const Rect action = CallToActionRect(width, height);
  // The picture must go under the button's text and so is drawn before this pass knows whether the
  // button is held; it uses the answer of the pass before.
  gui.contentColor = callToActionHeld_ ? Color{0.78f, 0.78f, 0.78f, 1} : kWhite;
  gui.DrawPicture(action, callToAction_);
  gui.contentColor = kWhite;
  gui.skin.button.bold = true;
  gui.skin.button.fontSize = ContentBox(width, height).Font(0.048f);
  if (gui.Button(action, kCallToAction)) outcome = Outcome::CallToAction;
  // Reads the command the button has just added to the draw list, so nothing may be drawn between
  // the two.
  callToActionHeld_ = gui.drawList().back().pressed;

  const Rect close = CloseButtonRect(width, height);
  // Later checks win when several things happen in one frame: Escape over the close button, and
  // either over the call to action. During the wait only the call to action can end the stay.
  if (closable()) {
    if (gui.Button(close, close_)) outcome = Outcome::ClosedByButton;
    if (input.KeyDown(Key::Escape)) outcome = Outcome::ClosedByEscape;
  } else {
    gui.DrawPicture(close, countdown_);
    // Rounded up, so it reads 2 at 0.5 s and 1 at 1.2 s. It cannot reach 0, since this branch runs
    // only while closable() is false and some time is left.
    const int left = static_cast<int>(std::ceil(kCloseAfterSeconds - seconds_));
    gui.skin.box.bold = true;
    gui.skin.box.fontSize = std::max(1, static_cast<int>(std::lround(close.height * 0.42f)));
    gui.Box(Rect{close.x, close.y + close.height * 0.24f - 4, close.width, close.height},
            std::to_string(left));
  }
  return outcome;
}

}  // namespace haul
