/*
 * Turns pictures into premultiplied, bottom-up RGBA levels and hands them to a GL texture.
 * Surfaces are first converted to packed RGBA rows, then take the same path as raw bytes: Prepare
 * does the pixel work without touching GL, and Upload needs the current context. The texture name
 * is made on the first upload and reused by later ones, and it belongs to one object at a time,
 * passing on by move.
 */
#include "GlTexture.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "TextureLevels.h"

namespace haul {

// The source's name becomes 0, so its destructor deletes nothing. Its size stays as it was; only
// the bool conversion tells that it is empty.
GlTexture::GlTexture(GlTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      width_(other.width_),
      height_(other.height_),
      seeThrough_(other.seeThrough_) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
  // Without this test, moving a texture onto itself would delete its own GL name.
  if (this != &other) {
    Release();
    id_ = std::exchange(other.id_, 0);
    width_ = other.width_;
    height_ = other.height_;
    seeThrough_ = other.seeThrough_;
  }
  return *this;
}

GlTexture::~GlTexture() {
  Release();
}

void GlTexture::Release() {
  if (id_) glDeleteTextures(1, &id_);
  id_ = 0;
}

std::optional<GlTexture::Texels> GlTexture::Prepare(SDL_Surface* surface, bool mipmaps) {
  if (!surface) return std::nullopt;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return std::nullopt;
  if (SDL_LockSurface(rgba) != 0) {
    SDL_FreeSurface(rgba);
    return std::nullopt;
  }
  const int w = rgba->w, h = rgba->h;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    // SDL may pad rows, so the source advances by pitch while the copy is packed at four bytes per
    // pixel, as the overload called below expects.
    const auto* src =
        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
    std::copy(src, src + static_cast<std::size_t>(w) * 4,
              rows.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return Prepare(rows.data(), w, h, mipmaps);
}

GlTexture::Texels GlTexture::Prepare(const std::uint8_t* rgba, int width, int height, bool mipmaps) {
  // Premultiplied, so filtering and mipmaps never bleed the colour of transparent texels, and
  // bottom row first.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  Texels out;
  TextureLevels::Level& top = out.levels.emplace_back();
  top.width = width;
  top.height = height;
  top.texels.resize(row * static_cast<std::size_t>(height));
  bool seeThrough = false;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = rgba + static_cast<std::size_t>(y) * row;
    // Rows are mirrored: in a picture 4 high, source row 0 lands in row 3.
    std::uint8_t* dst = top.texels.data() + static_cast<std::size_t>(height - 1 - y) * row;
    for (std::size_t x = 0; x < row; x += 4) {
      const unsigned a = src[x + 3];
      seeThrough = seeThrough || a < 255;
      // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 25855 / 255 = 101, where
      // plain division would give 100.
      dst[x] = static_cast<std::uint8_t>((src[x] * a + 127) / 255);
      dst[x + 1] = static_cast<std::uint8_t>((src[x + 1] * a + 127) / 255);
      dst[x + 2] = static_cast<std::uint8_t>((src[x + 2] * a + 127) / 255);
      dst[x + 3] = static_cast<std::uint8_t>(a);
    }
  }
  out.seeThrough = seeThrough;
  // The levels below are made here rather than by glGenerateMipmap (TextureLevels says why).
  while (mipmaps && (out.levels.back().width > 1 || out.levels.back().height > 1)) {
    // This reference points into the vector that grows on the next line. It is read before
    // push_back can move the levels, and must not be used after.
    const TextureLevels::Level& above = out.levels.back();
    out.levels.push_back(TextureLevels::Below(above.texels.data(), above.width, above.height));
  }
  return out;
}

bool GlTexture::Upload(SDL_Surface* surface, const Options& options) {
  std::optional<Texels> texels = Prepare(surface, options.mipmaps);
  if (!texels) return false;
  Upload(*texels, options);
  return true;
}

void GlTexture::Upload(const std::uint8_t* rgba, int width, int height, const Options& options) {
  Upload(Prepare(rgba, width, height, options.mipmaps), options);
}

void GlTexture::Upload(const Texels& texels, const Options& options) {
  // With no levels there is nothing to show, so the present texture and its size stay as they are.
  if (texels.levels.empty()) return;
  if (!id_) glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  // The rows carry no padding. The alignment is context-wide state, so it is set here rather than
  // taken as other code left it.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (std::size_t n = 0; n < texels.levels.size(); ++n) {
    const TextureLevels::Level& level = texels.levels[n];
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(n), GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.texels.data());
  }
  const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const TextureLevels::Level& last = texels.levels.back();
  // Mipmap filtering needs a chain that runs down to 1x1; texels prepared without mipmaps fall
  // back to plain linear, even when the options ask for them. A picture that is itself 1x1 passes
  // with its single level.
  const bool mipmapped = options.mipmaps && last.width == 1 && last.height == 1;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  // GL's default maximum level is far higher than the chain. Setting it also keeps levels left
  // from an earlier, larger upload out of use.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(texels.levels.size()) - 1);
  if (options.anisotropy > 1)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, options.anisotropy);
  width_ = texels.levels[0].width;
  height_ = texels.levels[0].height;
  seeThrough_ = texels.seeThrough;
}

}  // namespace haul
