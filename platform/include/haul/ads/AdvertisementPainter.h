#pragma once

#include <memory>
#include <string>

#include "haul/core/Log.h"
#include "haul/core/Math.h"
#include "haul/gui/GuiDrawList.h"
#include "haul/render/Renderer.h"
#include "haul/render/Window.h"

namespace haul {

// Draws what the advertising shows (HouseAdvertising::overlay) into the window: over the
// frame the renderer drew, or alone in a frame an advertisement holds. Like the renderer it
// leaves an unchanged frame on the screen rather than drawing it again; both calls return
// true when the window's back buffer holds a new frame to swap.
//
// Needs the window's context current; destroy it before the window.
class AdvertisementPainter {
 public:
  static std::unique_ptr<AdvertisementPainter> Create(Window& window, Log& log, std::string& error);
  AdvertisementPainter(const AdvertisementPainter&) = delete;
  AdvertisementPainter& operator=(const AdvertisementPainter&) = delete;
  ~AdvertisementPainter();

  // After a frame the game ran, which `renderer` drew or left on the screen. `layout`: the
  // overlay's GUI pixels. `force`: draw even an unchanged frame (for a screenshot of it).
  bool DrawOverGame(const GuiDrawList& overlay, Vec2 layout, Renderer& renderer, bool force);
  // A frame the advertisement took from the game.
  bool DrawAlone(const GuiDrawList& overlay, Vec2 layout, bool force);

 private:
  struct Impl;
  explicit AdvertisementPainter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace haul
