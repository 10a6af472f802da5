#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "haul/core/Math.h"
#include "haul/core/Resources.h"
#include "haul/gui/GuiDrawList.h"
#include "haul/gui/GuiSkin.h"
#include "haul/input/InputSnapshot.h"

namespace haul {

// How many characters a text holds as a player counts them: one for every well-formed UTF-8
// sequence, and one for every byte that starts none (text from elsewhere may be broken).
// "ĞÜŞ" is three, although it takes six bytes.
std::size_t CharacterCount(std::string_view text);

// The immediate-mode GUI that behaviours call from OnGUI. Coordinates are pixels from the top
// left, y down. Every control appends one command to the draw list; the controls that take
// the pointer (buttons, image buttons, text fields) also answer for it in the same call.
//
// The pointer is the first touch of the frame when there are touches, else the left mouse
// button. A press belongs to the first pointer-taking control, in drawing order, under it in
// the frame it begins; a button acts when that press is released over it. Hit tests see a
// control where the matrix puts it. Nothing here measures text, so a headless run lays out
// and hit-tests exactly as a window does.
//
// Colours and the skin persist from pass to pass, as the behaviours that set them expect; the
// matrix goes back to identity at the start of every pass. The colours belong to the scene
// whose behaviours set them: a new scene starts with them white again.
class Gui {
 public:
  GuiSkin skin;
  Color color{1, 1, 1, 1};            // tints everything drawn
  Color backgroundColor{1, 1, 1, 1};  // tints the panels of boxes, buttons and fields
  Color contentColor{1, 1, 1, 1};     // tints text and pictures
  GuiMatrix matrix;                   // applied to every control drawn; identity at each pass start

  // One pass per frame, around the OnGUI calls. The snapshot gives the screen size and the
  // pointer, keys and typing the pass answers to.
  void BeginPass(const InputSnapshot& input);
  // Back to untinted: the engine calls it when a scene is unloaded.
  void ResetColours() { color = backgroundColor = contentColor = Color{1, 1, 1, 1}; }
  void EndPass();
  int width() const { return width_; }    // pixels
  int height() const { return height_; }  // pixels

  // A panel with its text at the upper centre.
  void Box(Rect rect, std::string_view text);
  // Text at the upper left.
  void Label(Rect rect, std::string_view text);
  // True in the frame a press that began on the button is released over it.
  bool Button(Rect rect, std::string_view text);
  bool Button(Rect rect, const Picture& picture);
  // A one-line editable text: returns the text with this frame's editing applied when the
  // field has the focus, and `text` unchanged otherwise. Pressing a field focuses it with
  // the caret at the end; a press that no field takes drops the focus. Typing goes in at
  // the caret; Left and Right move it by one character and Backspace removes the one
  // before it. Within a frame the caret moves first, then Backspace, then the typing.
  std::string TextField(Rect rect, std::string_view text);
  // A picture stretched over the rectangle.
  void DrawPicture(Rect rect, const Picture& picture);

  // Turns what is drawn next about a point of the screen: positive degrees turn clockwise on
  // screen. The rotation applies after the current matrix; save and restore `matrix` around it.
  void RotateAroundPivot(float degrees, Vec2 pivot);

  // Names the next control drawn, so FocusControl and focusedControlName can refer to it.
  void SetNextControlName(std::string name);
  // Gives the focus to the control of that name (the caret goes to the end); an empty name
  // drops the focus.
  void FocusControl(std::string_view name);
  // The name of the control with the focus; empty when none has it or it has no name.
  std::string focusedControlName() const;

  // What the current pass has drawn so far; after EndPass the whole of that pass, which the
  // renderer draws. BeginPass clears it.
  const GuiDrawList& drawList() const { return drawList_; }

 private:
  // Which control a press or the focus belongs to: a named control by its name, another by
  // its place among the controls of its kind in the pass. A control in that place still
  // counts as the same one while it keeps its text or its rectangle, so a countdown on a
  // button or a sliding menu keeps the press, while another control taking the place of
  // one that went does not inherit it.
  struct ControlId {
    GuiDrawCommand::Kind kind = GuiDrawCommand::Kind::Box;
    int ordinal = 0;
    std::string name;
    std::string label;  // the text, or the picture's name
    Rect rect;          // GUI pixels before the matrix
    bool Matches(const ControlId& drawn) const;
  };

  // What the pointer does this frame, in GUI pixels. With the mouse a press and a release can
  // both fall in one frame, in either order.
  struct Pointer {
    Vec2 position{0, 0};
    bool releaseEarlier = false;  // ends a press from an earlier frame
    bool press = false;
    bool releaseThis = false;  // ends the press made in this same frame
    bool cancel = false;
    bool held = false;  // down at the end of the frame
  };

  GuiDrawCommand& Append(const ControlId& id, Rect rect, GuiStyleKind styleKind, GuiTextAnchor anchor,
                         std::string_view text);
  ControlId NextId(GuiDrawCommand::Kind kind, std::string_view label, Rect rect);
  bool Hit(Rect rect) const;
  // Lets a pointer-taking control claim the frame's press; true if it did just now.
  bool ClaimPress(const ControlId& id, bool inside);
  // The press and release rules of buttons; true when this one was clicked.
  bool PressButton(GuiDrawCommand& command, const ControlId& id);
  // True when the control just drawn holds the press (IsFocused: the focus); the record follows
  // the control's current text and rectangle.
  bool HoldsPress(const ControlId& id);
  bool IsFocused(const ControlId& id);

  int width_ = 0;
  int height_ = 0;
  GuiDrawList drawList_;

  Pointer pointer_;
  std::string typedText_;
  bool backspace_ = false;
  bool caretLeft_ = false;
  bool caretRight_ = false;

  static constexpr std::size_t kKinds = static_cast<std::size_t>(GuiDrawCommand::Kind::Texture) + 1;
  std::array<int, kKinds> ordinals_{};  // per kind, the controls of that kind drawn so far
  std::string nextName_;
  std::optional<ControlId> claim_;      // the press now held
  std::optional<ControlId> releasing_;  // a press from earlier frames released in this pass
  bool claimedThisPass_ = false;
  bool fieldClaimed_ = false;
  bool typingTaken_ = false;

  // The focus: by name when the field has one, else by its id.
  std::optional<ControlId> focus_;
  int caret_ = -1;  // byte offset in the focused field's text; -1 puts it at the end
};

}  // namespace haul
