#include "PictureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "SvgSize.h"

namespace haul {

namespace {
// A raster within this share of the wanted size still looks sharp; closer sizes reuse it.
constexpr float kSizeSlack = 0.12f;
// Rasters not drawn for this many frames are let go.
constexpr long long kKeepFrames = 300;
constexpr int kMaxRaster = 4096;

struct SurfaceOwner {
  SDL_Surface* s;
  explicit SurfaceOwner(SDL_Surface* surface) : s(surface) {}
  SurfaceOwner(const SurfaceOwner&) = delete;
  SurfaceOwner& operator=(const SurfaceOwner&) = delete;
  ~SurfaceOwner() {
    if (s) SDL_FreeSurface(s);
  }
};

// An SVG at `width` or `height` pixels (the other 0 keeps the shape), or at its own size.
SDL_Surface* LoadSvg(const std::filesystem::path& file, int width, int height) {
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  return s;
}

// The pixels both ways an SVG of that own size is rasterised at to be shown over that many.
Vec2 ScreenSize(Vec2 natural, float pixelWidth, float pixelHeight) {
  // The picture is stretched over the rectangle, so rasterise at the larger of the two
  // scales: the raster then has at least as many pixels as the screen in both directions.
  const float scale =
      std::max(std::max(pixelWidth, 1.0f) / natural.x, std::max(pixelHeight, 1.0f) / natural.y);
  return Vec2(std::min(natural.x * scale, static_cast<float>(kMaxRaster)),
              std::min(natural.y * scale, static_cast<float>(kMaxRaster)));
}

GlTexture::Options OptionsFor(bool svg, bool world, float anisotropy) {
  GlTexture::Options options;
  // An SVG on the screen is rasterised at the size it is shown: no smaller levels needed.
  options.mipmaps = world || !svg;
  options.repeat = world;
  options.anisotropy = world ? anisotropy : 1.0f;
  return options;
}
}  // namespace

bool PictureCache::IsSvg(const PictureAsset& picture) {
  std::string ext = picture.file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

std::optional<Vec2> PictureCache::FileSize(const PictureAsset& picture, bool svg, std::string& error) {
  if (svg)
    if (const std::optional<Vec2> size = SvgSize::Read(picture.file)) return size;
  SurfaceOwner s(svg ? LoadSvg(picture.file, 0, 0) : IMG_Load(picture.file.string().c_str()));
  if (!s.s || s.s->w <= 0 || s.s->h <= 0) {
    error = IMG_GetError();
    return std::nullopt;
  }
  return Vec2(static_cast<float>(s.s->w), static_cast<float>(s.s->h));
}

std::optional<GlTexture::Texels> PictureCache::Decode(const PictureAsset& picture, bool svg,
                                                      const Raster& raster, std::string& error) {
  SurfaceOwner s(svg ? LoadSvg(picture.file, raster.width, raster.height)
                     : IMG_Load(picture.file.string().c_str()));
  if (!s.s) {
    error = IMG_GetError();
    return std::nullopt;
  }
  std::optional<GlTexture::Texels> texels = GlTexture::Prepare(s.s, OptionsFor(svg, raster.world, 1).mipmaps);
  if (!texels) error = SDL_GetError();
  return texels;
}

PictureCache::Raster PictureCache::ScreenRaster(bool svg, Vec2 natural, float pixelWidth, float pixelHeight) {
  if (!svg) return Raster{};
  const Vec2 want = ScreenSize(natural, pixelWidth, pixelHeight);
  const bool byWidth = want.x / natural.x <= want.y / natural.y;
  return Raster{false, byWidth ? static_cast<int>(std::ceil(want.x)) : 0,
                byWidth ? 0 : static_cast<int>(std::ceil(want.y))};
}

PictureCache::Raster PictureCache::WorldRaster(bool svg, Vec2 natural) {
  if (!svg) return Raster{true, 0, 0};
  // Artwork on a surface is seen at every distance: up to 1024 pixels on its long side,
  // mipmaps for the rest.
  const bool wide = natural.x >= natural.y;
  const int side = static_cast<int>(std::clamp(wide ? natural.x : natural.y, 256.0f, 1024.0f));
  return Raster{true, wide ? side : 0, wide ? 0 : side};
}

void PictureCache::Fail(Entry& entry, const std::string& why) {
  if (!entry.failed) log_.Warning("cannot draw picture \"" + entry.keep->name + "\": " + why);
  entry.failed = true;
  entry.textures.clear();
  entry.ahead.clear();
}

PictureCache::Entry* PictureCache::Find(const Picture& picture) {
  if (!picture) return nullptr;
  auto [it, added] = entries_.try_emplace(picture.get());
  Entry& e = it->second;
  if (added) {
    e.keep = picture;
    if (picture->inMemory()) {
      const std::size_t want = static_cast<std::size_t>(std::max(picture->width, 0)) *
                               static_cast<std::size_t>(std::max(picture->height, 0)) * 4;
      if (picture->width <= 0 || picture->height <= 0 || picture->rgba.size() != want)
        Fail(e, "a picture in memory without pixels to match its size");
      else
        e.natural = Vec2(static_cast<float>(picture->width), static_cast<float>(picture->height));
      return e.failed ? nullptr : &e;
    }
    e.svg = IsSvg(*picture);
    std::string error;
    if (const std::optional<Vec2> size = FileSize(*picture, e.svg, error))
      e.natural = *size;
    else
      Fail(e, error);
  }
  return e.failed ? nullptr : &e;
}

Vec2 PictureCache::NaturalSize(const Picture& picture) {
  const Entry* e = Find(picture);
  return e ? e->natural : Vec2(0, 0);
}

void PictureCache::Adopt(std::vector<Decoded> decoded) {
  for (Decoded& d : decoded)
    if (Entry* e = Find(d.picture)) e->ahead.push_back(std::move(d));
}

const GlTexture* PictureCache::Add(Entry& entry, const Raster& raster) {
  const GlTexture::Options options = OptionsFor(entry.svg, raster.world, anisotropy_);
  auto t = std::make_unique<Texture>();
  if (entry.keep->inMemory()) {
    t->texture.Upload(entry.keep->rgba.data(), entry.keep->width, entry.keep->height, options);
  } else {
    const auto ahead = std::find_if(entry.ahead.begin(), entry.ahead.end(), [&](const Decoded& d) {
      return d.raster.world == raster.world && d.raster.width == raster.width &&
             d.raster.height == raster.height;
    });
    if (ahead != entry.ahead.end()) {
      t->texture.Upload(ahead->texels, options);
      entry.ahead.erase(ahead);
    } else {
      std::string error;
      const std::optional<GlTexture::Texels> texels = Decode(*entry.keep, entry.svg, raster, error);
      if (!texels) {
        Fail(entry, error);
        return nullptr;
      }
      t->texture.Upload(*texels, options);
    }
  }
  t->world = raster.world;
  t->lastUsed = frame_;
  ++changes_;
  entry.textures.push_back(std::move(t));
  return &entry.textures.back()->texture;
}

const GlTexture* PictureCache::ForScreen(const Picture& picture, float pixelWidth, float pixelHeight) {
  Entry* e = Find(picture);
  if (!e) return nullptr;
  if (!e->svg) {
    for (auto& t : e->textures)
      if (!t->world) {
        t->lastUsed = frame_;
        return &t->texture;
      }
    return Add(*e, Raster{});
  }
  const Vec2 want = ScreenSize(e->natural, pixelWidth, pixelHeight);
  const auto near = [](float have, float wanted) {
    return std::abs(have - wanted) <= std::max(2.0f, wanted * kSizeSlack);
  };
  for (auto& t : e->textures) {
    if (t->world) continue;
    if (near(static_cast<float>(t->texture.width()), want.x) &&
        near(static_cast<float>(t->texture.height()), want.y)) {
      t->lastUsed = frame_;
      return &t->texture;
    }
  }
  return Add(*e, ScreenRaster(true, e->natural, pixelWidth, pixelHeight));
}

const GlTexture* PictureCache::ForWorld(const Picture& picture) {
  Entry* e = Find(picture);
  if (!e) return nullptr;
  for (auto& t : e->textures)
    if (t->world) {
      t->lastUsed = frame_;
      return &t->texture;
    }
  return Add(*e, WorldRaster(e->svg, e->natural));
}

void PictureCache::EndFrame() {
  ++frame_;
  for (auto& [key, e] : entries_) {
    changes_ += std::erase_if(e.textures, [&](const auto& t) { return frame_ - t->lastUsed > kKeepFrames; });
    // What was decoded ahead for a first frame that drew otherwise is not kept for long.
    if (frame_ > kKeepFrames) e.ahead.clear();
  }
}

}  // namespace haul
