#include "ScreenPainter.h"

#include <algorithm>
#include <cmath>

namespace haul {

namespace {

float Snap(float v, float scale) {
  return std::round(v * scale) / scale;
}
}  // namespace

void ScreenPainter::Draw(std::vector<FlatPicture> pictures, const std::vector<const ScreenText*>& texts,
                         Vec2 layout, float scale) {
  // Higher depth in front; equal depths keep scene order.
  std::stable_sort(pictures.begin(), pictures.end(),
                   [](const FlatPicture& a, const FlatPicture& b) { return a.depth() < b.depth(); });
  for (const FlatPicture& p : pictures) {
    if (p.picture)
      DrawPicture(*p.picture, layout, scale);
    else
      DrawImage(*p.image, layout, scale);
  }
  for (const ScreenText* t : texts) DrawText(*t, layout, scale);
}

void ScreenPainter::DrawPicture(const ScreenPicture& picture, Vec2 layout, float scale) {
  if (!picture.texture) return;
  const Rect r = picture.ScreenRect(static_cast<int>(layout.x), static_cast<int>(layout.y));
  if (r.width == 0 || r.height == 0) return;
  const GlTexture* tex =
      pictures_.ForScreen(picture.texture, std::abs(r.width) * scale, std::abs(r.height) * scale);
  if (!tex) return;
  // Screen pictures measure y up from the bottom; a negative width or height mirrors them.
  const float top = layout.y - (r.y + r.height);
  const Vec2 corners[4] = {
      {r.x, top}, {r.x + r.width, top}, {r.x + r.width, top + r.height}, {r.x, top + r.height}};
  const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  // The tint counts twice: grey 0.5 at alpha 0.5 is the picture as drawn.
  const Color& c = picture.color;
  batch_.Quad(tex->id(), corners, uvs, Vec4(c.r, c.g, c.b, c.a) * 2.0f);
}

void ScreenPainter::DrawImage(const UiImage& image, Vec2 layout, float scale) {
  if (!image.texture) return;
  const Rect r = image.ScreenRect(static_cast<int>(layout.x), static_cast<int>(layout.y));
  if (r.width == 0 || r.height == 0) return;
  // Drawn at its unturned size: turning moves the pixels, it does not make more of them.
  const GlTexture* tex =
      pictures_.ForScreen(image.texture, std::abs(r.width) * scale, std::abs(r.height) * scale);
  if (!tex) return;
  const auto turned = image.Corners(static_cast<int>(layout.x), static_cast<int>(layout.y));
  // Bottom left, top left, top right, bottom right, measured down from the top.
  Vec2 corners[4];
  for (int i = 0; i < 4; ++i)
    corners[i] =
        Vec2(turned[static_cast<std::size_t>(i)].x, layout.y - turned[static_cast<std::size_t>(i)].y);
  const Vec2 quad[4] = {corners[1], corners[2], corners[3], corners[0]};
  const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const Color& c = image.color;
  batch_.Quad(tex->id(), quad, uvs, Vec4(c.r, c.g, c.b, c.a));
}

void ScreenPainter::DrawText(const ScreenText& text, Vec2 layout, float scale) {
  if (text.text.empty()) return;
  const float size = text.ScreenFontSize(static_cast<int>(layout.y));
  const TextBlockAlign align = text.alignment == TextAlignment::Center  ? TextBlockAlign::Center
                               : text.alignment == TextAlignment::Right ? TextBlockAlign::Right
                                                                        : TextBlockAlign::Left;
  const TextImage* image =
      texts_.Get(text.text, static_cast<int>(std::lround(size * scale)), text.bold, 0, align);
  if (!image) return;
  const float w = static_cast<float>(image->width) / scale, h = static_cast<float>(image->height) / scale;
  const Vec2 at = text.ScreenPosition(static_cast<int>(layout.x), static_cast<int>(layout.y));
  float x = at.x;
  if (text.alignment == TextAlignment::Center) x -= w / 2;
  if (text.alignment == TextAlignment::Right) x -= w;
  float y = layout.y - at.y;  // the point, measured from the top
  if (text.verticalAlignment == TextVerticalAlignment::Middle) y -= h / 2;
  if (text.verticalAlignment == TextVerticalAlignment::Lower) y -= h;
  const Color& c = text.color;
  batch_.Image(image->texture.id(), Rect{Snap(x, scale), Snap(y, scale), w, h}, nullptr, GuiMatrix{},
               Vec4(c.r, c.g, c.b, c.a));
}

}  // namespace haul
