#include "GlTexture.h"

#include <SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "TextureLevels.h"

namespace haul {

GlTexture::GlTexture(GlTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      width_(other.width_),
      height_(other.height_),
      seeThrough_(other.seeThrough_) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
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

bool GlTexture::Upload(SDL_Surface* surface, const Options& options) {
  if (!surface) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  if (SDL_LockSurface(rgba) != 0) {
    SDL_FreeSurface(rgba);
    return false;
  }
  const int w = rgba->w, h = rgba->h;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    const auto* src =
        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
    std::copy(src, src + static_cast<std::size_t>(w) * 4,
              rows.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  Upload(rows.data(), w, h, options);
  return true;
}

void GlTexture::Upload(const std::uint8_t* rgba, int width, int height, const Options& options) {
  // Premultiplied, so filtering and mipmaps never bleed the colour of transparent texels, and
  // bottom row first.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> texels(row * static_cast<std::size_t>(height));
  bool seeThrough = false;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = rgba + static_cast<std::size_t>(y) * row;
    std::uint8_t* dst = texels.data() + static_cast<std::size_t>(height - 1 - y) * row;
    for (std::size_t x = 0; x < row; x += 4) {
      const unsigned a = src[x + 3];
      seeThrough = seeThrough || a < 255;
      dst[x] = static_cast<std::uint8_t>((src[x] * a + 127) / 255);
      dst[x + 1] = static_cast<std::uint8_t>((src[x + 1] * a + 127) / 255);
      dst[x + 2] = static_cast<std::uint8_t>((src[x + 2] * a + 127) / 255);
      dst[x + 3] = static_cast<std::uint8_t>(a);
    }
  }
  if (!id_) glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (options.mipmaps) {
    // The levels below are made here rather than by glGenerateMipmap (TextureLevels says why).
    TextureLevels::Level level{width, height, std::move(texels)};
    for (GLint n = 1; level.width > 1 || level.height > 1; ++n) {
      level = TextureLevels::Below(level.texels.data(), level.width, level.height);
      glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   level.texels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  if (options.anisotropy > 1)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, options.anisotropy);
  width_ = width;
  height_ = height;
  seeThrough_ = seeThrough;
}

}  // namespace haul
