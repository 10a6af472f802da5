#pragma once

#include <vector>

#include "PictureCache.h"
#include "SpriteBatch.h"
#include "TextCache.h"
#include "haul/render/ScreenPicture.h"
#include "haul/render/ScreenText.h"
#include "haul/ui/UiImage.h"

namespace haul {

// One flat picture of the frame: a screen picture or a picture of the retained UI.
struct FlatPicture {
  const ScreenPicture* picture = nullptr;
  const UiImage* image = nullptr;
  std::int32_t depth() const { return picture ? picture->depth : image->depth; }
};

// Draws the screen pictures, the retained UI's pictures and the screen texts of a frame over
// the world.
class ScreenPainter {
 public:
  ScreenPainter(SpriteBatch& batch, PictureCache& pictures, TextCache& texts)
      : batch_(batch), pictures_(pictures), texts_(texts) {}

  // `pictures` and `texts` in scene order, only those shown. `layout` is the screen size the
  // game lays out in; `scale` is drawable pixels per layout pixel.
  void Draw(std::vector<FlatPicture> pictures, const std::vector<const ScreenText*>& texts, Vec2 layout,
            float scale);

 private:
  void DrawPicture(const ScreenPicture& picture, Vec2 layout, float scale);
  void DrawImage(const UiImage& image, Vec2 layout, float scale);
  void DrawText(const ScreenText& text, Vec2 layout, float scale);

  SpriteBatch& batch_;
  PictureCache& pictures_;
  TextCache& texts_;
};

}  // namespace haul
