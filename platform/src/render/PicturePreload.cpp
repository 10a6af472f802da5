/*
 * Decodes the scene's picture files ahead of drawing, in the form PictureCache::Adopt takes.
 * Decode walks the active objects from the engine's roots, gathers screen and world pictures
 * apart, asks PictureCache which raster it would make for each, and stores the texels. Pictures
 * already in memory are skipped, having no file to decode.
 */
#include "haul/render/PicturePreload.h"

#include <set>
#include <typeinfo>

#include "PicturePreloadImpl.h"
#include "haul/render/MeshRenderer.h"
#include "haul/render/RuntimeMesh.h"
#include "haul/render/ScreenPicture.h"

namespace haul {

namespace {

// What the renderer would draw of one object and its children: the same walk as its own.
void Visit(const SceneObject& o, std::vector<const ScreenPicture*>& screen, std::vector<Picture>& world) {
  // An inactive object takes its whole subtree out of the walk.
  if (!o.activeSelf()) return;
  for (const auto& b : o.behaviours()) {
    if (!b->enabled()) continue;
    const Behaviour* p = b.get();
    // Compares the exact type, so a class derived from one of these three is passed over.
    const std::type_info& t = typeid(*p);
    if (t == typeid(ScreenPicture)) {
      screen.push_back(static_cast<const ScreenPicture*>(p));
    } else if (t == typeid(MeshRenderer)) {
      if (const Picture& picture = static_cast<const MeshRenderer*>(p)->material().texture)
        world.push_back(picture);
    } else if (t == typeid(RuntimeMesh)) {
      if (const Picture& picture = static_cast<const RuntimeMesh*>(p)->material.texture)
        world.push_back(picture);
    }
  }
  for (const auto& child : o.children()) Visit(*child, screen, world);
}

}  // namespace

PicturePreload::PicturePreload() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
PicturePreload::~PicturePreload() = default;

int PicturePreload::decoded() const {
  return static_cast<int>(impl_->decoded.size());
}

// The screen size should be the one the first frame is drawn at: the cache takes a decoded raster
// only if its width and height match exactly.
void PicturePreload::Decode(const Engine& engine, int screenWidth, int screenHeight) {
  std::vector<const ScreenPicture*> screen;
  std::vector<Picture> world;
  for (const auto& root : engine.roots()) Visit(*root, screen, world);
  // Each picture and raster once; a picture that cannot be read is left for the cache to say so.
  std::set<std::tuple<const PictureAsset*, bool, int, int>> done;
  const auto decode = [&](const Picture& picture, bool svg, const PictureCache::Raster& raster) {
    // The raster is part of the key, so an SVG shown at two sizes is decoded twice, while a PNG
    // used by several screen pictures is decoded once.
    if (!done.insert({picture.get(), raster.world, raster.width, raster.height}).second) return;
    std::string error;
    if (std::optional<GlTexture::Texels> texels = PictureCache::Decode(*picture, svg, raster, error))
      impl_->decoded.push_back({picture, raster, std::move(*texels)});
  };
  std::string error;
  for (const ScreenPicture* p : screen) {
    if (!p->texture || p->texture->inMemory()) continue;
    const Rect r = p->ScreenRect(screenWidth, screenHeight);
    if (r.width == 0 || r.height == 0) continue;
    const bool svg = PictureCache::IsSvg(*p->texture);
    if (const std::optional<Vec2> natural = PictureCache::FileSize(*p->texture, svg, error))
      decode(p->texture, svg,
             PictureCache::ScreenRaster(svg, *natural, std::abs(r.width), std::abs(r.height)));
  }
  for (const Picture& picture : world) {
    if (picture->inMemory()) continue;
    const bool svg = PictureCache::IsSvg(*picture);
    if (const std::optional<Vec2> natural = PictureCache::FileSize(*picture, svg, error))
      decode(picture, svg, PictureCache::WorldRaster(svg, *natural));
  }
}

}  // namespace haul
