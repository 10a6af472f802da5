/*
 * An immediate-mode GUI: each control call appends a draw command and answers at once, with a
 * click or with the edited text. BeginPass turns the frame's input into one pointer, typed text
 * and a few edit keys; controls use these in the order they are drawn, and EndPass clears them.
 * Between passes only the pressed control and the focused field with its caret are remembered, and
 * a control is recognised again through its ControlId.
 */
#include "haul/gui/Gui.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace haul {

namespace {

// Continuation bytes have 10 as their top two bits: 0xA9 & 0xC0 is 0x80.
bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The start of the character before byte `i`. Text from outside may be broken UTF-8, so a
// stray continuation byte counts as a character of its own after three.
std::size_t PreviousCharacter(std::string_view s, std::size_t i) {
  if (i == 0) return 0;
  std::size_t j = i - 1;
  for (int back = 0; back < 3 && j > 0 && IsContinuation(static_cast<unsigned char>(s[j])); ++back) --j;
  return j;
}

// Steps over a lead byte and at most three continuation bytes, so broken text still moves forward
// by at least one byte. For the bytes C3 A9 it goes from 0 to 2.
std::size_t NextCharacter(std::string_view s, std::size_t i) {
  if (i >= s.size()) return s.size();
  std::size_t j = i + 1;
  for (int ahead = 0; ahead < 3 && j < s.size() && IsContinuation(static_cast<unsigned char>(s[j])); ++ahead)
    ++j;
  return j;
}

// The length of the well-formed UTF-8 character at `i`, or 0 if the bytes there are not one
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t CharacterLength(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if ((c & 0xE0) == 0xC0) {
    // The smallest value that needs this many bytes; anything below it is an overlong form. C0 AF
    // decodes to 0x2F, which is under 0x80 and so refused.
    n = 2, cp = c & 0x1Fu, least = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, cp = c & 0x0Fu, least = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, cp = c & 0x07u, least = 0x10000;
  } else {
    return 0;
  }
  // Must precede the loop, which reads up to n bytes without a bounds check of its own.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if (!IsContinuation(byte(i + k))) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// What typing may put into a one-line field: whole characters only, and no control codes
// (some keyboards send Return or Tab as text).
std::string Typeable(std::string_view typed) {
  std::string out;
  for (std::size_t i = 0; i < typed.size();) {
    const std::size_t n = CharacterLength(typed, i);
    if (n == 0) {
      // Drops a single byte and tries again, so a good character right after a bad byte is kept.
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(typed[i]);
    if (n > 1 || (c >= 0x20 && c != 0x7F)) out.append(typed.substr(i, n));
    i += n;
  }
  return out;
}

// A caret kept from an earlier frame may no longer fit text that changed under it.
std::size_t FitCaret(std::string_view s, int caret) {
  // A negative caret stands for the end of the text, as does one at or past the end.
  if (caret < 0 || static_cast<std::size_t>(caret) >= s.size()) return s.size();
  std::size_t i = static_cast<std::size_t>(caret);
  // Backs out of the middle of a character: caret 1 in the bytes C3 A9 becomes 0.
  for (int back = 0; back < 3 && i > 0 && IsContinuation(static_cast<unsigned char>(s[i])); ++back) --i;
  return i;
}

}  // namespace

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  // A byte that starts no well-formed character counts as one by itself, which also keeps the loop
  // moving.
  for (std::size_t i = 0; i < text.size(); ++count) i += std::max<std::size_t>(1, CharacterLength(text, i));
  return count;
}

bool Gui::ControlId::Matches(const ControlId& drawn) const {
  // If either side has a name, the names alone decide, so a named control may move or change its
  // text freely.
  if (!name.empty() || !drawn.name.empty()) return name == drawn.name;
  // Without names, one of label and rectangle may change between passes, but not both. A button
  // whose text goes from "3" to "2" in the same place is still the same button.
  return kind == drawn.kind && ordinal == drawn.ordinal && (label == drawn.label || rect == drawn.rect);
}

// ---- the pass -------------------------------------------------------------------------------

void Gui::BeginPass(const InputSnapshot& input) {
  width_ = input.screenWidth;
  height_ = input.screenHeight;
  const float h = static_cast<float>(height_);
  drawList_.clear();
  matrix = GuiMatrix{};
  // Numbering restarts each pass, so the nth control of a kind gets the same ordinal as long as
  // the same controls are drawn before it.
  ordinals_.fill(0);
  nextName_.clear();
  claimedThisPass_ = fieldClaimed_ = typingTaken_ = false;

  pointer_ = Pointer{};
  // Any touch hides the mouse, and only the first touch drives the GUI.
  if (!input.touches.empty()) {
    const Touch& t = input.touches.front();
    // Input measures y from the bottom and the GUI from the top: with a height of 600, y 100
    // becomes 500.
    pointer_.position = Vec2(t.position.x, h - t.position.y);
    pointer_.press = t.phase == TouchPhase::Began;
    pointer_.releaseEarlier = t.phase == TouchPhase::Ended;
    pointer_.cancel = t.phase == TouchPhase::Canceled;
    pointer_.held =
        t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary;
  } else {
    pointer_.position = Vec2(input.mousePosition.x, h - input.mousePosition.y);
    pointer_.press = input.mouseDown;
    if (input.mouseDown && input.mouseUp) {
      // Both in one frame: still down at the end means it came up first, then went down again.
      pointer_.releaseEarlier = input.mouseHeld;
      pointer_.releaseThis = !input.mouseHeld;
      pointer_.held = input.mouseHeld;
    } else {
      pointer_.releaseEarlier = input.mouseUp;
      pointer_.held = !input.mouseUp && (input.mouseHeld || input.mouseDown);
    }
  }

  releasing_.reset();
  if (pointer_.cancel) claim_.reset();
  // Has to run before the press below clears the claim. When a frame holds a release and then a
  // new press, the old control can still be clicked while the new press goes to whichever control
  // claims it.
  if (pointer_.releaseEarlier) releasing_ = std::exchange(claim_, std::nullopt);
  if (pointer_.press) claim_.reset();  // a press whose release never came is forgotten

  typedText_ = Typeable(input.typedText);
  backspace_ = input.KeyDown(Key::Backspace);
  caretLeft_ = input.KeyDown(Key::Left);
  caretRight_ = input.KeyDown(Key::Right);
}

void Gui::EndPass() {
  releasing_.reset();
  // Waits until now because PressButton needs the claim to see a press and release within one
  // frame.
  if (pointer_.releaseThis) claim_.reset();
  // A press that no text field took ends the typing, even if the focused field was not drawn in
  // this pass.
  if (pointer_.press && !fieldClaimed_) focus_.reset();
  pointer_ = Pointer{};  // controls drawn between passes answer to no input
  typedText_.clear();
  backspace_ = caretLeft_ = caretRight_ = false;
  nextName_.clear();
}

// ---- controls -------------------------------------------------------------------------------

GuiDrawCommand& Gui::Append(const ControlId& id, Rect rect, GuiStyleKind styleKind, GuiTextAnchor anchor,
                            std::string_view text) {
  GuiDrawCommand& c = drawList_.emplace_back();
  c.kind = id.kind;
  c.name = id.name;
  c.rect = rect;
  // The command records the matrix, style and colours in force now, so set them before drawing the
  // control.
  c.matrix = matrix;
  c.styleKind = styleKind;
  switch (styleKind) {
    case GuiStyleKind::Box:
      c.style = skin.box;
      break;
    case GuiStyleKind::Button:
      c.style = skin.button;
      break;
    case GuiStyleKind::Label:
      c.style = skin.label;
      break;
    case GuiStyleKind::TextField:
      c.style = skin.textField;
      break;
    case GuiStyleKind::None:
      break;
  }
  c.anchor = anchor;
  c.text = std::string(text);
  c.color = color;
  c.backgroundColor = backgroundColor;
  c.contentColor = contentColor;
  c.hovered = Hit(rect);
  return c;
}

Gui::ControlId Gui::NextId(GuiDrawCommand::Kind kind, std::string_view label, Rect rect) {
  ControlId id;
  id.kind = kind;
  // Named controls use up an ordinal too, so giving one a name does not renumber those after it.
  id.ordinal = ordinals_[static_cast<std::size_t>(kind)]++;
  // Takes the name away as it is used: it goes to the next control of whatever kind, boxes and
  // labels included.
  id.name = std::exchange(nextName_, {});
  id.label = std::string(label);
  id.rect = rect;
  return id;
}

bool Gui::Hit(Rect rect) const {
  // Brings the pointer into the control's own space instead of transforming the rectangle, so the
  // test also holds for rotated controls.
  return rect.Contains(matrix.Inverse().Apply(pointer_.position));
}

bool Gui::ClaimPress(const ControlId& id, bool inside) {
  // One press goes to one control. Where controls overlap, the one drawn first gets it.
  if (!pointer_.press || claimedThisPass_ || !inside) return false;
  claim_ = id;
  claimedThisPass_ = true;
  return true;
}

bool Gui::HoldsPress(const ControlId& id) {
  if (!claim_ || !claim_->Matches(id)) return false;
  // Stores the current label and rectangle, so the label may change in one pass and the rectangle
  // in a later one without losing the press.
  claim_ = id;
  return true;
}

bool Gui::PressButton(GuiDrawCommand& command, const ControlId& id) {
  const bool inside = command.hovered;
  // A click needs the press and the release on the same control. For a press in frame 1 and a
  // release in frame 2, BeginPass has moved the claim to releasing_, and this line reports it if
  // the pointer is still inside. Both in one frame are caught by releaseThis below.
  bool clicked = releasing_ && releasing_->Matches(id) && inside;
  ClaimPress(id, inside);
  const bool mine = HoldsPress(id);
  if (mine && pointer_.releaseThis && inside) clicked = true;
  // Stays pressed while the pointer is held, even after it slides off; only the click requires
  // being inside.
  command.pressed = mine && pointer_.held;
  return clicked;
}

void Gui::Box(Rect rect, std::string_view text) {
  Append(NextId(GuiDrawCommand::Kind::Box, text, rect), rect, GuiStyleKind::Box, GuiTextAnchor::UpperCenter,
         text);
}

void Gui::Label(Rect rect, std::string_view text) {
  Append(NextId(GuiDrawCommand::Kind::Label, text, rect), rect, GuiStyleKind::Label, GuiTextAnchor::UpperLeft,
         text);
}

bool Gui::Button(Rect rect, std::string_view text) {
  const ControlId id = NextId(GuiDrawCommand::Kind::Button, text, rect);
  GuiDrawCommand& c = Append(id, rect, GuiStyleKind::Button, GuiTextAnchor::MiddleCenter, text);
  return PressButton(c, id);
}

bool Gui::Button(Rect rect, const Picture& picture) {
  // The picture's name serves as the label, so the button can be recognised when it moves.
  const ControlId id = NextId(GuiDrawCommand::Kind::ImageButton, picture ? picture->name : "", rect);
  GuiDrawCommand& c = Append(id, rect, GuiStyleKind::Button, GuiTextAnchor::MiddleCenter, {});
  c.picture = picture;
  return PressButton(c, id);
}

void Gui::DrawPicture(Rect rect, const Picture& picture) {
  GuiDrawCommand& c = Append(NextId(GuiDrawCommand::Kind::Texture, picture ? picture->name : "", rect), rect,
                             GuiStyleKind::None, GuiTextAnchor::MiddleCenter, {});
  c.picture = picture;
}

// Returns the text after this pass's edits. The caller must pass it back in next time, since no
// copy is kept here for an unfocused field.
std::string Gui::TextField(Rect rect, std::string_view text) {
  const ControlId id = NextId(GuiDrawCommand::Kind::TextField, text, rect);
  GuiDrawCommand& c = Append(id, rect, GuiStyleKind::TextField, GuiTextAnchor::UpperLeft, text);
  if (ClaimPress(id, c.hovered)) {
    focus_ = id;
    caret_ = -1;
    fieldClaimed_ = true;
  } else if (pointer_.press && IsFocused(id)) {
    focus_.reset();  // pressed elsewhere: another field takes the focus, or none does
  }
  c.pressed = HoldsPress(id) && pointer_.held;
  if (!IsFocused(id)) return c.text;

  // Edits the draw command's own text, so typing shows in the same pass.
  std::string& s = c.text;
  std::size_t caret = FitCaret(s, caret_);
  // Two fields under one name share the focus; only the first drawn takes the typing.
  if (!std::exchange(typingTaken_, true)) {
    if (caretLeft_) caret = PreviousCharacter(s, caret);
    if (caretRight_) caret = NextCharacter(s, caret);
    if (backspace_ && caret > 0) {
      const std::size_t from = PreviousCharacter(s, caret);
      s.erase(from, caret - from);
      caret = from;
    }
    // Comes after the backspace: "ab" with the caret at 2, a backspace and a typed "c" becomes "a"
    // and then "ac", with the caret at 2 again.
    s.insert(caret, typedText_);
    caret += typedText_.size();
  }
  caret_ = static_cast<int>(caret);
  // Next pass the field comes back with the edited text as its label, so the focus must remember
  // that text to match it.
  focus_->label = s;
  c.focused = true;
  c.caret = caret_;
  return s;
}

bool Gui::IsFocused(const ControlId& id) {
  if (!focus_ || !focus_->Matches(id)) return false;
  if (!focus_->name.empty()) return true;  // named: the name is all that is kept
  focus_ = id;
  return true;
}

// ---- matrix and focus -----------------------------------------------------------------------

void Gui::RotateAroundPivot(float degrees, Vec2 pivot) {
  // Multiplying from the left applies the turn after the existing matrix, so the pivot is in
  // screen coordinates.
  matrix = GuiMatrix::Rotation(degrees, pivot) * matrix;
}

void Gui::SetNextControlName(std::string name) {
  nextName_ = std::move(name);
}

// The field need not exist yet: the focus waits for a text field drawn under this name. The caret
// starts at the end, and an empty name drops the focus.
void Gui::FocusControl(std::string_view name) {
  caret_ = -1;
  if (name.empty()) {
    focus_.reset();
    return;
  }
  ControlId id;
  id.name = std::string(name);
  focus_ = std::move(id);
}

// An unnamed focused field gives the same empty string as no focus at all.
std::string Gui::focusedControlName() const {
  return focus_ ? focus_->name : std::string{};
}

}  // namespace haul
