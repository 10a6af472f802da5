#include "haul/input/InputState.h"

#include <algorithm>
#include <cmath>

namespace haul {

namespace {

constexpr float kKeyAxisSpeed = 3;       // axis units per second
constexpr float kMouseAxisScale = 0.1f;  // axis units per pixel of pointer motion
constexpr int kMouseFinger = 0;          // the window's touches are numbered from 1

float MoveTowards(float value, float target, float maxStep) {
  if (std::fabs(target - value) <= maxStep) return target;
  return value + (target > value ? maxStep : -maxStep);
}

}  // namespace

InputState::InputState(int screenWidth, int screenHeight, MouseAsFinger mouseAsFinger)
    : mouseAsFinger_(mouseAsFinger), screenWidth_(screenWidth), screenHeight_(screenHeight) {}

void InputState::Push(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key: {
      const auto i = static_cast<std::size_t>(event.key);
      if (i >= kKeyCount) return;
      // A held key repeating its down is not a new press.
      if (event.down && !keysHeld_[i]) keysDown_[i] = true;
      keysHeld_[i] = event.down;
      return;
    }
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::MouseButton:
      PushMouse(event);
      return;
    case InputEvent::Kind::Touch:
      // The system may take finger 0 away (a window losing focus); the button's release then
      // has no finger left to lift.
      if (event.fingerId == kMouseFinger &&
          (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Canceled))
        mouseFingerDown_ = false;
      PushTouch(event);
      return;
    case InputEvent::Kind::Text:
      typedText_ += event.text;
      return;
    case InputEvent::Kind::Screen:
      screenWidth_ = event.width;
      screenHeight_ = event.height;
      return;
  }
}

void InputState::PushMouse(const InputEvent& event) {
  const bool left = event.kind == InputEvent::Kind::MouseButton && event.button == InputEvent::Button::Left;
  if (mouseAsFinger_ != MouseAsFinger::Only) {
    MovePointer(event.position);
    if (event.kind == InputEvent::Kind::MouseButton && !left) rightMouseHeld_ = event.down;
    if (left) {
      if (event.down && !mouseHeld_) mouseDown_ = true;
      if (!event.down && mouseHeld_) mouseUp_ = true;
      mouseHeld_ = event.down;
    }
  }
  if (mouseAsFinger_ == MouseAsFinger::No) return;
  if (left && event.down != mouseFingerDown_) {
    mouseFingerDown_ = event.down;
    PushTouch(InputEvent::TouchEvent(kMouseFinger, event.down ? TouchPhase::Began : TouchPhase::Ended,
                                     event.position));
  } else if (event.kind == InputEvent::Kind::MouseMove && mouseFingerDown_) {
    PushTouch(InputEvent::TouchEvent(kMouseFinger, TouchPhase::Moved, event.position));
  }
}

void InputState::MovePointer(Vec2 position) {
  if (!mouseKnown_) previousMousePosition_ = position;
  mouseKnown_ = true;
  mousePosition_ = position;
}

InputState::TrackedTouch* InputState::FindTouch(int fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool InputState::IsWaiting(int fingerId) const {
  return std::any_of(waitingTouches_.begin(), waitingTouches_.end(),
                     [&](const InputEvent& e) { return e.fingerId == fingerId; });
}

void InputState::PushTouch(const InputEvent& event) {
  if (event.phase == TouchPhase::Stationary) return;  // not a happening, just the absence of one
  const auto wait = [&] {
    if (waitingTouches_.size() < kMaxFingers * 4)
      waitingTouches_.push_back(event);
    else
      ++droppedTouches_;
  };
  // Once one event of a finger waits, the rest of that finger's events queue behind it so
  // their order is kept.
  if (IsWaiting(event.fingerId)) {
    wait();
    return;
  }
  TrackedTouch* touch = FindTouch(event.fingerId);
  const bool ending = event.phase == TouchPhase::Ended || event.phase == TouchPhase::Canceled;

  if (event.phase == TouchPhase::Began) {
    if (touch && touch->phase) {
      wait();
      return;
    }
    if (!touch && touches_.size() >= kMaxFingers) {
      ++droppedTouches_;  // its moves and its end then belong to no finger and go too
      return;
    }
    // A finger the source says began again without lifting starts afresh, as the latest touch.
    if (touch) touches_.erase(touches_.begin() + (touch - touches_.data()));
    touches_.push_back({event.fingerId, event.position, event.position, TouchPhase::Began});
    return;
  }

  if (!touch) return;  // a move or end for a finger that never began
  if (!touch->phase) {
    touch->phase = event.phase;
    touch->position = event.position;
    return;
  }
  switch (*touch->phase) {
    case TouchPhase::Began:
      if (ending)
        wait();
      else
        touch->position = event.position;  // still Began, just somewhere else
      return;
    case TouchPhase::Moved:
      touch->phase = event.phase;  // a further move, or the end where it lifted
      touch->position = event.position;
      return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
    case TouchPhase::Stationary:
      wait();
      return;
  }
}

float InputState::EaseAxis(float value, Key plus, Key plusAlt, Key minus, Key minusAlt,
                           float frameSeconds) const {
  if (!(frameSeconds > 0)) return value;
  const float target =
      (Held(plus) || Held(plusAlt) ? 1.0f : 0.0f) - (Held(minus) || Held(minusAlt) ? 1.0f : 0.0f);
  // Turning the other way starts from the centre at once instead of easing back through it.
  if (target * value < 0) value = 0;
  return MoveTowards(value, target, kKeyAxisSpeed * frameSeconds);
}

InputSnapshot InputState::NextFrame(Platform platform, float frameSeconds) {
  vertical_ = EaseAxis(vertical_, Key::W, Key::Up, Key::S, Key::Down, frameSeconds);
  horizontal_ = EaseAxis(horizontal_, Key::D, Key::Right, Key::A, Key::Left, frameSeconds);

  InputSnapshot s;
  s.touches.reserve(touches_.size());
  for (const auto& t : touches_)
    s.touches.push_back(
        {t.fingerId, t.position, t.position - t.previousPosition, t.phase.value_or(TouchPhase::Stationary)});
  s.mouseHeld = mouseHeld_;
  s.mouseDown = mouseDown_;
  s.mouseUp = mouseUp_;
  s.rightMouseHeld = rightMouseHeld_;
  s.mousePosition = mousePosition_;
  s.mouseDelta = mousePosition_ - previousMousePosition_;
  s.keysHeld = keysHeld_;
  s.keysDown = keysDown_;
  s.typedText = std::move(typedText_);
  // A phone has no keys: whatever a script or a paired keyboard sends, its key axes stay at rest.
  const bool phone = platform == Platform::Android || platform == Platform::IPhone;
  s.vertical = phone ? 0 : vertical_;
  s.horizontal = phone ? 0 : horizontal_;
  s.mouseX = s.mouseDelta.x * kMouseAxisScale;
  s.mouseY = s.mouseDelta.y * kMouseAxisScale;
  s.screenWidth = screenWidth_;
  s.screenHeight = screenHeight_;
  s.platform = platform;

  // Open the next frame.
  std::erase_if(touches_, [](const TrackedTouch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase.reset();
    t.previousPosition = t.position;
  }
  mouseDown_ = mouseUp_ = false;
  previousMousePosition_ = mousePosition_;
  keysDown_.fill(false);
  typedText_.clear();
  // What waited is the first thing the next frame sees.
  std::vector<InputEvent> waiting;
  waiting.swap(waitingTouches_);
  for (const auto& e : waiting) PushTouch(e);
  return s;
}

}  // namespace haul
