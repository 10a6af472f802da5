#pragma once

#include "PictureCache.h"
#include "SpriteBatch.h"
#include "TextCache.h"
#include "haul/gui/GuiDrawList.h"

namespace haul {

// Draws what a GUI pass drew: panels for boxes, buttons and fields, their text and pictures,
// and the caret of the focused field, each through its command's matrix and colours.
class GuiPainter {
 public:
  GuiPainter(SpriteBatch& batch, PictureCache& pictures, TextCache& texts)
      : batch_(batch), pictures_(pictures), texts_(texts) {}

  // `scale` is drawable pixels per GUI pixel; `seconds` (real time) makes the caret blink.
  void Draw(const GuiDrawList& list, float scale, double seconds);

 private:
  void DrawPanel(const GuiDrawCommand& c);
  void DrawText(const GuiDrawCommand& c, Rect inner, float scale, bool showCaret);
  void DrawPicture(const GuiDrawCommand& c, Rect area, bool fit, float scale);

  SpriteBatch& batch_;
  PictureCache& pictures_;
  TextCache& texts_;
};

}  // namespace haul
