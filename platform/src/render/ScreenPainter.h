#pragma once

#include <vector>

#include "PictureCache.h"
#include "SpriteBatch.h"
#include "TextCache.h"
#include "haul/render/ScreenPicture.h"
#include "haul/render/ScreenText.h"

namespace haul {

// Draws the screen pictures and screen texts of a frame over the world.
class ScreenPainter {
 public:
  ScreenPainter(SpriteBatch& batch, PictureCache& pictures, TextCache& texts)
      : batch_(batch), pictures_(pictures), texts_(texts) {}

  // `pictures` and `texts` in scene order, only those shown. `layout` is the screen size the
  // game lays out in; `scale` is drawable pixels per layout pixel.
  void Draw(std::vector<const ScreenPicture*> pictures, const std::vector<const ScreenText*>& texts,
            Vec2 layout, float scale);

 private:
  void DrawPicture(const ScreenPicture& picture, Vec2 layout, float scale);
  void DrawText(const ScreenText& text, Vec2 layout, float scale);

  SpriteBatch& batch_;
  PictureCache& pictures_;
  TextCache& texts_;
};

}  // namespace haul
