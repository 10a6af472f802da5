#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GlProgram.h"
#include "GlVertexArray.h"
#include "haul/core/Math.h"
#include "haul/gui/GuiDrawList.h"

namespace haul {

// Flat drawing over the whole window in layout pixels (origin top left, y down): textured
// quads, rounded panels and plain quads, gathered into as few draw calls as the textures
// allow. Colours are straight alpha; drawing blends premultiplied.
//
// A frame's quads are gathered between Begin and Submit without touching the GL, so the
// renderer can compare a frame with the one before (Signature) and leave an unchanged menu
// on the screen instead of drawing it again.
class SpriteBatch {
 public:
  SpriteBatch() = default;
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;
  ~SpriteBatch();

  bool Init(std::string& error);
  // Starts a frame's gathering. Layout pixels map onto the whole drawable.
  void Begin(float layoutWidth, float layoutHeight, int drawableWidth, int drawableHeight);
  // Corners go top left, top right, bottom right, bottom left of the picture; `uvs` are the
  // texture coordinates at those corners. `color` multiplies the texels.
  void Quad(GLuint texture, const Vec2 corners[4], const Vec2 uvs[4], Vec4 color);
  // A rounded panel of `size` layout pixels whose corners landed at `corners`.
  void Panel(const Vec2 corners[4], Vec2 size, float radius, Vec4 color);
  void Solid(const Vec2 corners[4], Vec4 color);

  // The same for rectangles in layout pixels carried through a GUI matrix. A texture shows
  // upright over `dest`; only the part inside `clip` (when given) is drawn.
  void Image(GLuint texture, Rect dest, const Rect* clip, const GuiMatrix& matrix, Vec4 color);
  void PanelRect(Rect rect, const GuiMatrix& matrix, float radius, Vec4 color);
  void SolidRect(Rect rect, const GuiMatrix& matrix, Vec4 color);

  // What the gathered quads would put on the screen, as a hash: equal for two frames that
  // draw the same quads with the same textures at the same sizes. A texture whose texels
  // changed under the same name is the caller's to account for.
  std::uint64_t Signature() const;
  // Draws what was gathered since Begin over the window (the default framebuffer). It may be
  // drawn again until the next Begin.
  void Submit();

  int drawCalls() const { return static_cast<int>(runs_.size()); }

 private:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    Vec4 color;
    Vec4 local;  // layout pixels inside the shape, and the shape's size
    Vec2 style;  // corner radius, and 1 for panels
  };
  // Quads in a row that share a texture (or are all panels): one draw call.
  struct Run {
    GLuint texture = 0;  // 0 for panels
    std::size_t firstQuad = 0;
    std::size_t quads = 0;
  };
  void Push(GLuint texture, const Vec2 corners[4], const Vec2 uvs[4], Vec4 color, Vec2 size, Vec2 style);

  GlProgram image_, panel_;
  GLint imageScreen_ = -1, panelScreen_ = -1;
  GlVertexArray arrays_;
  GLuint white_ = 0;
  std::size_t vboBytes_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  Vec2 screen_{1, 1};
  int drawableWidth_ = 0, drawableHeight_ = 0;
};

}  // namespace haul
