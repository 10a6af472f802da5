/*
 * Turns a list of GUI draw commands into batched quads. Each command is painted in a fixed order,
 * panel, then picture, then text and caret, so content lands on top of its own background, and
 * later commands are submitted after earlier ones. Layout is done in GUI units; the scale converts
 * to screen pixels where pictures and text are rasterised, and their measured sizes are divided by
 * it to come back.
 */
#include "GuiPainter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace haul {

namespace {

constexpr int kDefaultFontSize = 16;  // pixels
const Vec4 kTextColor{0.95f, 0.95f, 0.95f, 1};

Vec4 Times(Vec4 a, const Color& b) {
  return Vec4(a.x * b.r, a.y * b.g, a.z * b.b, a.w * b.a);
}

// Dark, see-through panels in the manner of a game's menus; a button lights up under the
// pointer and more while held.
Vec4 PanelColor(const GuiDrawCommand& c) {
  switch (c.styleKind) {
    case GuiStyleKind::Button:
      // Pressed is tested first, because a held button is usually under the pointer as well.
      if (c.pressed) return {0.33f, 0.37f, 0.44f, 0.95f};
      if (c.hovered) return {0.22f, 0.25f, 0.30f, 0.92f};
      return {0.12f, 0.14f, 0.17f, 0.88f};
    case GuiStyleKind::TextField:
      return c.focused ? Vec4{0.07f, 0.09f, 0.12f, 0.94f} : Vec4{0.04f, 0.05f, 0.06f, 0.86f};
    default:
      return {0.06f, 0.07f, 0.09f, 0.80f};
  }
}

float CornerRadius(GuiStyleKind kind) {
  return kind == GuiStyleKind::TextField ? 5.0f : 9.0f;
}

// Room kept free between a control's edge and its content.
Vec2 Padding(GuiStyleKind kind) {
  switch (kind) {
    case GuiStyleKind::Box:
    case GuiStyleKind::Button:
    case GuiStyleKind::TextField:
      return {7, 4};
    case GuiStyleKind::Label:
      return {2, 2};
    default:
      return {0, 0};
  }
}

bool HasPanel(GuiStyleKind kind) {
  return kind == GuiStyleKind::Box || kind == GuiStyleKind::Button || kind == GuiStyleKind::TextField;
}

Rect Inset(Rect r, Vec2 by) {
  // The size stops at zero: a control 10 wide with 7 of padding on each side gets an empty inside,
  // not one of -4.
  return Rect{r.x + by.x, r.y + by.y, std::max(0.0f, r.width - 2 * by.x),
              std::max(0.0f, r.height - 2 * by.y)};
}

Rect Normalised(Rect r) {
  // A negative size means the rectangle extends the other way: x 100 with width -30 becomes x 70
  // with width 30, covering the same area.
  if (r.width < 0) r.x += r.width, r.width = -r.width;
  if (r.height < 0) r.y += r.height, r.height = -r.height;
  return r;
}

}  // namespace

void GuiPainter::Draw(const GuiDrawList& list, float scale, double seconds) {
  // The caret shows for the first 0.6 of each second.
  const bool caretOn = std::fmod(seconds, 1.0) < 0.6;
  for (const GuiDrawCommand& c : list) {
    const Rect rect = Normalised(c.rect);
    if (HasPanel(c.styleKind)) DrawPanel(c);
    const Rect inner = Inset(rect, Padding(c.styleKind));
    if (c.picture &&
        (c.kind == GuiDrawCommand::Kind::ImageButton || c.kind == GuiDrawCommand::Kind::Texture)) {
      // An image button shows its picture whole inside the padding; a picture alone fills
      // its rectangle.
      const bool fit = c.kind == GuiDrawCommand::Kind::ImageButton;
      DrawPicture(c, fit ? inner : rect, fit, scale);
    }
    // An empty field that has the focus must still get here, or its caret would vanish with the
    // last character.
    if (!c.text.empty() || (c.focused && c.caret >= 0)) DrawText(c, inner, scale, caretOn);
  }
}

void GuiPainter::DrawPanel(const GuiDrawCommand& c) {
  const Vec4 color = Times(Times(PanelColor(c), c.color), c.backgroundColor);
  // A fully transparent tint leaves nothing to paint, so the quad is spared.
  if (color.w <= 0) return;
  batch_.PanelRect(Normalised(c.rect), c.matrix, CornerRadius(c.styleKind), color);
}

void GuiPainter::DrawPicture(const GuiDrawCommand& c, Rect area, bool fit, float scale) {
  Rect dest = area;
  if (fit) {
    const Vec2 natural = pictures_.NaturalSize(c.picture);
    if (natural.x <= 0 || natural.y <= 0) return;
    // The smaller ratio keeps the whole picture inside: 50x50 in an area of 100x40 gets 0.8, so it
    // is drawn 40x40 and moved 30 in from the left.
    const float s = std::min(area.width / natural.x, area.height / natural.y);
    dest = Rect{area.x + (area.width - natural.x * s) / 2, area.y + (area.height - natural.y * s) / 2,
                natural.x * s, natural.y * s};
  }
  if (dest.width <= 0 || dest.height <= 0) return;
  // The matrix may scale what it turns; rasterise at the size it lands on screen.
  const float sx = std::hypot(c.matrix.m[0], c.matrix.m[3]), sy = std::hypot(c.matrix.m[1], c.matrix.m[4]);
  // Each hypot is the length that one unit along an axis has after the matrix, so a pure turn
  // gives 1: a 32-unit icon at scale 2 asks for 64 pixels, turned or not.
  const GlTexture* tex = pictures_.ForScreen(c.picture, dest.width * sx * scale, dest.height * sy * scale);
  if (!tex) return;
  batch_.Image(tex->id(), dest, nullptr, c.matrix, Times(Times(Vec4(1), c.color), c.contentColor));
}

void GuiPainter::DrawText(const GuiDrawCommand& c, Rect inner, float scale, bool showCaret) {
  const int size = c.style.fontSize > 0 ? c.style.fontSize : kDefaultFontSize;
  // Text is rasterised at its final pixel size, so size 16 at scale 1.5 asks for 24. A tiny scale
  // still gives one pixel.
  const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
  const bool centred = c.anchor == GuiTextAnchor::UpperCenter || c.anchor == GuiTextAnchor::MiddleCenter;
  const bool middle = c.anchor == GuiTextAnchor::MiddleLeft || c.anchor == GuiTextAnchor::MiddleCenter;
  const bool field = c.kind == GuiDrawCommand::Kind::TextField;
  // Labels wrap at their width; the other controls keep to one line per "\n".
  const int wrap = c.kind == GuiDrawCommand::Kind::Label ? static_cast<int>(inner.width * scale) : 0;
  const TextImage* image =
      texts_.Get(c.text, pixels, c.style.bold, wrap, centred ? TextBlockAlign::Center : TextBlockAlign::Left);
  const float lineH = static_cast<float>(texts_.LineHeight(pixels, c.style.bold)) / scale;
  const float w = image ? static_cast<float>(image->width) / scale : 0;
  // Without an image the height of one line stands in, so the vertical placing still has a size to
  // work with.
  const float h = image ? static_cast<float>(image->height) / scale : lineH;

  float x = centred ? inner.x + (inner.width - w) / 2 : inner.x;
  float y = middle ? inner.y + (inner.height - h) / 2 : inner.y;
  // A field scrolls its text so that the caret stays in view.
  float caretX = 0;
  if (field && c.caret >= 0) {
    // A caret index past the end of the text is cut to its length, which puts the caret after the
    // last character.
    const auto upTo = static_cast<std::size_t>(std::min<int>(c.caret, static_cast<int>(c.text.size())));
    caretX =
        static_cast<float>(texts_.Width(std::string_view(c.text).substr(0, upTo), pixels, c.style.bold)) /
        scale;
    // Two units stay free for the caret: with an inside 100 wide and the caret at 120, the text
    // moves left by 22 and the caret lands at 98.
    if (caretX > inner.width - 2) x -= caretX - (inner.width - 2);
  }
  // Whole-pixel positions keep the glyphs sharp, as the image was made at screen size. Under
  // another matrix, rounding here would not line up with the screen's pixels.
  if (c.matrix.IsIdentity()) {
    x = std::round(x * scale) / scale;
    y = std::round(y * scale) / scale;
  }
  const Vec4 color = Times(Times(kTextColor, c.color), c.contentColor);
  // A field's scrolled text is cut at the padding; other controls may let text run over the
  // padding up to their edge.
  const Rect clip = field ? inner : Normalised(c.rect);
  if (image) batch_.Image(image->texture.id(), Rect{x, y, w, h}, &clip, c.matrix, color);
  if (field && c.focused && c.caret >= 0 && showCaret) {
    // The caret stays inside even when trailing text would put it past the right edge.
    const float cx = std::min(x + caretX, inner.x + inner.width - 1);
    const float cy = middle ? inner.y + (inner.height - lineH) / 2 : inner.y;
    // The width is at least 1.5 units and never under one screen pixel, so the caret stays visible
    // at scales below 1.
    batch_.SolidRect(Rect{cx, cy + 1, std::max(1.5f, 1.0f / scale), lineH - 2}, c.matrix, color);
  }
}

}  // namespace haul
