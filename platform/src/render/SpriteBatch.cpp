/*
 * Gathers quads on the CPU as vertices plus a list of runs, then draws them in one pass. Begin
 * sets the sizes and empties both lists, the shape calls all end in Push, and Submit uploads the
 * vertices and issues one draw per run. Texture 0 in a run selects the panel shader, anything else
 * the image shader. Init has to succeed before Submit, since it builds the shaders, the shared
 * index buffer and the white texture that plain quads use.
 */
#include "SpriteBatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "GlVertexLayout.h"
#include "WordHash.h"

namespace haul {

namespace {

// Turns layout pixels into clip space and flips y: with uScreen.y at 200, y 0 becomes 1 (top) and
// y 200 becomes -1 (bottom).
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocal;
layout(location = 4) in vec2 aStyle;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out vec4 vLocal;
out vec2 vStyle;
void main() {
  vUV = aUV;
  vColor = aColor;
  vLocal = aLocal;
  vStyle = aStyle;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kImageFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
  oColor = texture(uTexture, vUV) * vec4(vColor.rgb * vColor.a, vColor.a);  // texels are premultiplied
}
)";

// A rounded panel: signed distance to its edge, a lighter rim and a gentle fall of light from
// top to bottom.
constexpr const char* kPanelFragment = R"(#version 330 core
in vec4 vColor;
in vec4 vLocal;
in vec2 vStyle;
out vec4 oColor;
void main() {
  vec2 halfSize = vLocal.zw * 0.5;
  vec2 p = vLocal.xy - halfSize;
  float r = min(vStyle.x, min(halfSize.x, halfSize.y));
  vec2 q = abs(p) - (halfSize - vec2(r));
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float aa = max(fwidth(d), 1e-3);
  float cover = clamp(0.5 - d / aa, 0.0, 1.0);
  float shade = mix(1.18, 0.86, clamp(vLocal.y / max(vLocal.w, 1.0), 0.0, 1.0));
  vec4 fill = vec4(vColor.rgb * shade, vColor.a);
  vec4 rim = vec4(min(vColor.rgb + vec3(0.20), vec3(1.0)), min(vColor.a + 0.12, 1.0));
  vec4 c = mix(fill, rim, clamp((d + 1.6) / aa + 0.5, 0.0, 1.0));
  oColor = vec4(c.rgb * c.a, c.a) * cover;
}
)";

// Quads covered by the shared index buffer: 65536 vertices and 98304 indices. It limits one run,
// not the frame, as Push opens another run when one is full.
constexpr std::size_t kMaxQuads = 16384;

}  // namespace

SpriteBatch::~SpriteBatch() {
  if (white_) glDeleteTextures(1, &white_);
}

// Either shader failing ends this before any buffer or texture is made, with the reason left in
// `error`.
bool SpriteBatch::Init(std::string& error) {
  if (!image_.Build("flat pictures", kVertex, kImageFragment, error)) return false;
  if (!panel_.Build("flat panels", kVertex, kPanelFragment, error)) return false;
  imageScreen_ = image_.Uniform("uScreen");
  panelScreen_ = panel_.Uniform("uScreen");
  image_.Use();
  glUniform1i(image_.Uniform("uTexture"), 0);

  // The vertex array stays bound until the end of the index upload, so the attributes and the
  // index buffer are recorded in it and Submit needs only Bind.
  arrays_.Create(true);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
  FloatAttribute(0, 2, stride, offsetof(Vertex, position));
  FloatAttribute(1, 2, stride, offsetof(Vertex, uv));
  FloatAttribute(2, 4, stride, offsetof(Vertex, color));
  FloatAttribute(3, 4, stride, offsetof(Vertex, local));
  FloatAttribute(4, 2, stride, offsetof(Vertex, style));
  std::vector<std::uint32_t> indices;
  indices.reserve(kMaxQuads * 6);
  // Two triangles per quad sharing the diagonal from corner 0 to corner 2; quad 1 gets 4, 5, 6, 4,
  // 6, 7.
  for (std::uint32_t q = 0; q < kMaxQuads; ++q)
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);

  // Panels and plain quads sample nothing, but a texture must be bound all the same.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

// A layout size of zero or less becomes 1, because the vertex shader divides by it.
void SpriteBatch::Begin(float layoutWidth, float layoutHeight, int drawableWidth, int drawableHeight) {
  screen_ = Vec2(layoutWidth > 0 ? layoutWidth : 1, layoutHeight > 0 ? layoutHeight : 1);
  drawableWidth_ = drawableWidth;
  drawableHeight_ = drawableHeight;
  vertices_.clear();
  runs_.clear();
}

void SpriteBatch::Push(GLuint texture, const Vec2 corners[4], const Vec2 uvs[4], Vec4 color, Vec2 size,
                       Vec2 style) {
  // Taken before the four vertices are added, so it is this quad's own index. Only the last run
  // can be extended: textures A, A, B, A make three runs, which keeps later quads on top of
  // earlier ones.
  const std::size_t quad = vertices_.size() / 4;
  // A run draws from one index range, which holds kMaxQuads quads.
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().quads >= kMaxQuads)
    runs_.push_back(Run{texture, quad, 0});
  ++runs_.back().quads;
  const Vec2 local[4] = {{0, 0}, {size.x, 0}, {size.x, size.y}, {0, size.y}};
  for (int i = 0; i < 4; ++i)
    vertices_.push_back(Vertex{corners[i], uvs ? uvs[i] : Vec2(0, 0), color, Vec4(local[i], size), style});
}

// Texture 0 marks a panel run, so a quad without a texture takes the white one and shows its plain
// colour.
void SpriteBatch::Quad(GLuint texture, const Vec2 corners[4], const Vec2 uvs[4], Vec4 color) {
  Push(texture ? texture : white_, corners, uvs, color, Vec2(1, 1), Vec2(0, 0));
}

// The shader works out the rounding from `size` in untransformed layout pixels, so `corners` may
// be turned or scaled and the rounded shape follows them.
void SpriteBatch::Panel(const Vec2 corners[4], Vec2 size, float radius, Vec4 color) {
  Push(0, corners, nullptr, color, size, Vec2(radius, 1));
}

void SpriteBatch::Solid(const Vec2 corners[4], Vec4 color) {
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Quad(white_, corners, uvs, color);
}

namespace {
void Corners(Rect r, const GuiMatrix& m, Vec2 out[4]) {
  out[0] = m.Apply(Vec2(r.x, r.y));
  out[1] = m.Apply(Vec2(r.x + r.width, r.y));
  out[2] = m.Apply(Vec2(r.x + r.width, r.y + r.height));
  out[3] = m.Apply(Vec2(r.x, r.y + r.height));
}
}  // namespace

// Clipping happens before the matrix is applied, so `clip` is in the same space as `dest`. A clip
// that only touches an edge draws nothing.
void SpriteBatch::Image(GLuint texture, Rect dest, const Rect* clip, const GuiMatrix& matrix, Vec4 color) {
  if (dest.width == 0 || dest.height == 0) return;
  Rect shown = dest;
  if (clip) {
    const float x0 = std::max(dest.x, clip->x), y0 = std::max(dest.y, clip->y);
    const float x1 = std::min(dest.x + dest.width, clip->x + clip->width);
    const float y1 = std::min(dest.y + dest.height, clip->y + clip->height);
    if (x1 <= x0 || y1 <= y0) return;
    shown = Rect{x0, y0, x1 - x0, y1 - y0};
  }
  // Textures keep the picture's bottom row first, so v is 1 at the top.
  const float u0 = (shown.x - dest.x) / dest.width, u1 = (shown.x + shown.width - dest.x) / dest.width;
  // Cutting the rectangle cuts the texture by the same share: a `dest` at y 100 with height 50,
  // clipped from y 110, starts at v 1 - 10/50 = 0.8.
  const float v0 = 1 - (shown.y - dest.y) / dest.height,
              v1 = 1 - (shown.y + shown.height - dest.y) / dest.height;
  Vec2 corners[4];
  Corners(shown, matrix, corners);
  const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  Quad(texture, corners, uvs, color);
}

void SpriteBatch::PanelRect(Rect rect, const GuiMatrix& matrix, float radius, Vec4 color) {
  Vec2 corners[4];
  Corners(rect, matrix, corners);
  Panel(corners, Vec2(rect.width, rect.height), radius, color);
}

void SpriteBatch::SolidRect(Rect rect, const GuiMatrix& matrix, Vec4 color) {
  Vec2 corners[4];
  Corners(rect, matrix, corners);
  Solid(corners, color);
}

// Each run's firstQuad is left out because it follows from the quad counts of the runs before it.
std::uint64_t SpriteBatch::Signature() const {
  WordHash f;
  f.Value(screen_.x);
  f.Value(screen_.y);
  f.Value(drawableWidth_);
  f.Value(drawableHeight_);
  for (const Run& r : runs_) {
    f.Value(r.texture);
    f.Value(r.quads);
  }
  static_assert(sizeof(Vertex) == 14 * sizeof(float), "vertices are hashed as bytes: no padding");
  f.Bytes(vertices_.data(), vertices_.size() * sizeof(Vertex));
  return f.value();
}

// The window's framebuffer and viewport are set even when nothing was gathered. Blending expects
// colour already multiplied by alpha, which both fragment shaders put out.
void SpriteBatch::Submit() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  if (vertices_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  panel_.Use();
  glUniform2f(panelScreen_, screen_.x, screen_.y);
  image_.Use();
  glUniform2f(imageScreen_, screen_.x, screen_.y);
  arrays_.Bind();
  const std::size_t bytes = vertices_.size() * sizeof(Vertex);
  // The store grows to twice the need and never shrinks: 1000 bytes against a store of 600 makes
  // it 2000.
  if (bytes > vboBytes_) vboBytes_ = bytes * 2;
  // A fresh store each time: the GL may still be drawing from the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glActiveTexture(GL_TEXTURE0);
  // Matches the state on entry, as image_ was the last program put to use above; the program then
  // changes only where panels and pictures meet.
  bool panels = false;
  for (const Run& r : runs_) {
    if (r.texture == 0) {
      if (!panels) panel_.Use();
      panels = true;
    } else {
      if (panels) image_.Use();
      panels = false;
      glBindTexture(GL_TEXTURE_2D, r.texture);
    }
    // The indices start at 0 for each run, so the base vertex moves them to its quads: a run
    // starting at quad 10 adds 40.
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(r.quads * 6), GL_UNSIGNED_INT, nullptr,
                             static_cast<GLint>(r.firstQuad * 4));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace haul
