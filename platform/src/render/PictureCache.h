#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "GlTexture.h"
#include "haul/core/Log.h"
#include "haul/core/Math.h"
#include "haul/core/Resources.h"

namespace haul {

// Textures of the game's pictures. SVG artwork is rasterised at the size it is shown and
// again when that size changes by more than a little; each size in use keeps its own texture
// until it has not been drawn for a while. PNG and JPEG pictures are read once.
class PictureCache {
 public:
  PictureCache(Log& log, float anisotropy) : log_(log), anisotropy_(anisotropy) {}

  // A texture for showing the picture over that many screen pixels; null when the picture
  // cannot be read (said once in the log).
  const GlTexture* ForScreen(const Picture& picture, float pixelWidth, float pixelHeight);
  // A tiling, mipmapped texture for surfaces in the world.
  const GlTexture* ForWorld(const Picture& picture);
  // The picture's own size in pixels; zero when it cannot be read.
  Vec2 NaturalSize(const Picture& picture);

  // Forgets textures not drawn for a while; call once a frame.
  void EndFrame();
  // Counts the textures made and let go: a drawn frame may be shown again only while this
  // stays the same, since a new texture can take the name of one let go.
  std::uint64_t changes() const { return changes_; }

  // A raster of a picture file: what the cache asks the decoder for (an SVG is drawn at
  // `width` or `height` pixels, the other 0 keeping its shape; 0 x 0 is the picture's own
  // size), and the texels that gives. These are the cache's own choices, made the same way on
  // any thread, so pictures can be decoded ahead, away from the thread that draws.
  struct Raster {
    bool world = false;
    int width = 0;
    int height = 0;
  };
  // The raster ForScreen or ForWorld makes first for a picture of that own size.
  static Raster ScreenRaster(bool svg, Vec2 natural, float pixelWidth, float pixelHeight);
  static Raster WorldRaster(bool svg, Vec2 natural);
  // A picture file's own size, for choosing its raster; nothing (with the reason) when it
  // cannot be read. Any thread.
  static std::optional<Vec2> FileSize(const PictureAsset& picture, bool svg, std::string& error);
  // The texels of a raster; nothing (with the reason) when the file cannot be decoded. Any thread.
  static std::optional<GlTexture::Texels> Decode(const PictureAsset& picture, bool svg, const Raster& raster,
                                                 std::string& error);
  static bool IsSvg(const PictureAsset& picture);

  // A raster decoded ahead: the first time the cache would decode it, it uploads these texels.
  struct Decoded {
    Picture picture;
    Raster raster;
    GlTexture::Texels texels;
  };
  void Adopt(std::vector<Decoded> decoded);

 private:
  struct Texture {
    GlTexture texture;
    bool world = false;
    long long lastUsed = 0;
  };
  struct Entry {
    Picture keep;  // holds the asset, so its address cannot be reused by another picture
    bool svg = false;
    bool failed = false;
    Vec2 natural{0, 0};
    std::vector<std::unique_ptr<Texture>> textures;  // stable addresses for the frame
    std::vector<Decoded> ahead;                      // decoded before they were asked for
  };

  Entry* Find(const Picture& picture);
  const GlTexture* Add(Entry& entry, const Raster& raster);
  void Fail(Entry& entry, const std::string& why);

  Log& log_;
  float anisotropy_;
  long long frame_ = 0;
  std::uint64_t changes_ = 0;
  std::unordered_map<const PictureAsset*, Entry> entries_;
};

}  // namespace haul
