#pragma once

#include <string>
#include <vector>

#include "haul/core/Math.h"
#include "haul/core/Resources.h"
#include "haul/gui/GuiSkin.h"

namespace haul {

// A 2D affine transform of GUI coordinates (pixels, origin top left, y down): a point p
// goes to (m[0]*p.x + m[1]*p.y + m[2], m[3]*p.x + m[4]*p.y + m[5]).
struct GuiMatrix {
  float m[6] = {1, 0, 0, 0, 1, 0};
  Vec2 Apply(Vec2 p) const { return Vec2(m[0] * p.x + m[1] * p.y + m[2], m[3] * p.x + m[4] * p.y + m[5]); }
  GuiMatrix Inverse() const;
  static GuiMatrix Rotation(float degrees, Vec2 pivot);                // positive turns clockwise on screen
  friend GuiMatrix operator*(const GuiMatrix& a, const GuiMatrix& b);  // b first, then a
  bool IsIdentity() const;
};

enum class GuiStyleKind { Box, Button, Label, TextField, None };
enum class GuiTextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter };

// One thing the GUI pass drew, in the order drawn. The renderer draws these as they are;
// tests read them back to see what a frame showed.
struct GuiDrawCommand {
  enum class Kind { Box, Label, Button, ImageButton, TextField, Texture };  // Texture: a picture drawn alone
  Kind kind = Kind::Box;
  Rect rect;  // GUI pixels before the matrix
  GuiMatrix matrix;
  GuiStyleKind styleKind = GuiStyleKind::None;
  GuiStyle style;  // the skin's values for that style at the moment of drawing
  GuiTextAnchor anchor = GuiTextAnchor::UpperLeft;
  std::string text;
  std::string name;                   // as SetNextControlName gave it, else empty
  Picture picture;                    // image buttons and pictures
  Color color{1, 1, 1, 1};            // GUI colour: tints everything drawn
  Color backgroundColor{1, 1, 1, 1};  // tints the panels of boxes, buttons and fields
  Color contentColor{1, 1, 1, 1};     // tints text and pictures
  bool pressed = false;               // a button held down by the pointer that began on it
  bool hovered = false;
  bool focused = false;  // a text field that takes the typing
  int caret = -1;        // byte offset of the caret in `text` for a focused field, else -1
};

using GuiDrawList = std::vector<GuiDrawCommand>;

}  // namespace haul
