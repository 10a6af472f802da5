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

bool EndsWithSvg(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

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
}  // namespace

void PictureCache::Fail(Entry& entry, const std::string& why) {
  if (!entry.failed) log_.Warning("cannot draw picture \"" + entry.keep->name + "\": " + why);
  entry.failed = true;
  entry.rasters.clear();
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
    e.svg = EndsWithSvg(picture->file);
    if (e.svg)
      if (const std::optional<Vec2> size = SvgSize::Read(picture->file)) {
        e.natural = *size;
        return &e;
      }
    SurfaceOwner s(e.svg ? LoadSvg(picture->file, 0, 0) : IMG_Load(picture->file.string().c_str()));
    if (!s.s || s.s->w <= 0 || s.s->h <= 0) {
      Fail(e, IMG_GetError());
    } else {
      e.natural = Vec2(static_cast<float>(s.s->w), static_cast<float>(s.s->h));
    }
  }
  return e.failed ? nullptr : &e;
}

Vec2 PictureCache::NaturalSize(const Picture& picture) {
  const Entry* e = Find(picture);
  return e ? e->natural : Vec2(0, 0);
}

const GlTexture* PictureCache::Add(Entry& entry, int width, int height, bool world) {
  GlTexture::Options options;
  // An SVG on the screen is rasterised at the size it is shown: no smaller levels needed.
  options.mipmaps = world || !entry.svg;
  options.repeat = world;
  options.anisotropy = world ? anisotropy_ : 1.0f;
  auto r = std::make_unique<Raster>();
  if (entry.keep->inMemory()) {
    r->texture.Upload(entry.keep->rgba.data(), entry.keep->width, entry.keep->height, options);
    r->world = world;
    r->lastUsed = frame_;
    ++changes_;
    entry.rasters.push_back(std::move(r));
    return &entry.rasters.back()->texture;
  }
  SurfaceOwner s(entry.svg ? LoadSvg(entry.keep->file, width, height)
                           : IMG_Load(entry.keep->file.string().c_str()));
  if (!s.s || !r->texture.Upload(s.s, options)) {
    Fail(entry, s.s ? SDL_GetError() : IMG_GetError());
    return nullptr;
  }
  r->world = world;
  r->lastUsed = frame_;
  ++changes_;
  entry.rasters.push_back(std::move(r));
  return &entry.rasters.back()->texture;
}

const GlTexture* PictureCache::ForScreen(const Picture& picture, float pixelWidth, float pixelHeight) {
  Entry* e = Find(picture);
  if (!e) return nullptr;
  if (!e->svg) {
    for (auto& r : e->rasters)
      if (!r->world) {
        r->lastUsed = frame_;
        return &r->texture;
      }
    return Add(*e, 0, 0, false);
  }
  // The picture is stretched over the rectangle, so rasterise at the larger of the two
  // scales: the raster then has at least as many pixels as the screen in both directions.
  const float scale =
      std::max(std::max(pixelWidth, 1.0f) / e->natural.x, std::max(pixelHeight, 1.0f) / e->natural.y);
  const float wantW = std::min(e->natural.x * scale, static_cast<float>(kMaxRaster));
  const float wantH = std::min(e->natural.y * scale, static_cast<float>(kMaxRaster));
  const auto near = [](float have, float want) {
    return std::abs(have - want) <= std::max(2.0f, want * kSizeSlack);
  };
  for (auto& r : e->rasters) {
    if (r->world) continue;
    if (near(static_cast<float>(r->texture.width()), wantW) &&
        near(static_cast<float>(r->texture.height()), wantH)) {
      r->lastUsed = frame_;
      return &r->texture;
    }
  }
  const bool byWidth = wantW / e->natural.x <= wantH / e->natural.y;
  return Add(*e, byWidth ? static_cast<int>(std::ceil(wantW)) : 0,
             byWidth ? 0 : static_cast<int>(std::ceil(wantH)), false);
}

const GlTexture* PictureCache::ForWorld(const Picture& picture) {
  Entry* e = Find(picture);
  if (!e) return nullptr;
  for (auto& r : e->rasters)
    if (r->world) {
      r->lastUsed = frame_;
      return &r->texture;
    }
  if (!e->svg) return Add(*e, 0, 0, true);
  // Artwork on a surface is seen at every distance: up to 1024 pixels on its long side,
  // mipmaps for the rest.
  const bool wide = e->natural.x >= e->natural.y;
  const int side = static_cast<int>(std::clamp(wide ? e->natural.x : e->natural.y, 256.0f, 1024.0f));
  return Add(*e, wide ? side : 0, wide ? 0 : side, true);
}

void PictureCache::EndFrame() {
  ++frame_;
  for (auto& [key, e] : entries_)
    changes_ += std::erase_if(e.rasters, [&](const auto& r) { return frame_ - r->lastUsed > kKeepFrames; });
}

}  // namespace haul
