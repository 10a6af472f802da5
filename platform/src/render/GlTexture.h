#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "TextureLevels.h"

struct SDL_Surface;

namespace haul {

// A 2D texture holding premultiplied RGBA, its first row the bottom of the picture (so that
// texture v grows upwards, as mesh texture coordinates expect).
class GlTexture {
 public:
  struct Options {
    bool mipmaps = true;
    bool repeat = false;   // wrap around (tiled materials) instead of clamping at the edges
    float anisotropy = 1;  // above 1 only where the GL offers it
  };

  GlTexture() = default;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;
  GlTexture(GlTexture&& other) noexcept;
  GlTexture& operator=(GlTexture&& other) noexcept;
  ~GlTexture();

  // The texels of a texture as the GL takes them, made on any thread: the decoding of
  // pictures can then happen away from the one that draws.
  struct Texels {
    std::vector<TextureLevels::Level> levels;  // the picture, then each smaller level when mipmapped
    bool seeThrough = false;
  };
  // Any surface format; nothing when the surface cannot be converted.
  static std::optional<Texels> Prepare(SDL_Surface* surface, bool mipmaps);
  // Rows from the top, straight-alpha RGBA bytes.
  static Texels Prepare(const std::uint8_t* rgba, int width, int height, bool mipmaps);

  // Any surface format; false when the surface cannot be converted.
  bool Upload(SDL_Surface* surface, const Options& options);
  // Rows from the top, straight-alpha RGBA bytes.
  void Upload(const std::uint8_t* rgba, int width, int height, const Options& options);
  // Texels made by Prepare, with mipmaps when both they and the options have them.
  void Upload(const Texels& texels, const Options& options);

  GLuint id() const { return id_; }
  int width() const { return width_; }             // pixels
  int height() const { return height_; }           // pixels
  bool seeThrough() const { return seeThrough_; }  // some texel has alpha below 1
  explicit operator bool() const { return id_ != 0; }

 private:
  void Release();
  GLuint id_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool seeThrough_ = false;
};

}  // namespace haul
