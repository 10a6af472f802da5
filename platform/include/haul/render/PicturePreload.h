#pragma once

#include <memory>

#include "haul/core/Engine.h"

namespace haul {

// The pictures a scene's first frame shows, decoded ahead on another thread: a window run
// loads its first scene and decodes these while the window and its GL come up, and the first
// frame then only hands the texels to the GL. What was decoded for a size the frame does not
// ask for is simply not used.
class PicturePreload {
 public:
  PicturePreload();
  PicturePreload(const PicturePreload&) = delete;
  PicturePreload& operator=(const PicturePreload&) = delete;
  ~PicturePreload();

  // Decodes the screen pictures of the engine's scene as a screen of that many pixels shows
  // them, and the pictures on its meshes. Any thread, while nothing else touches the scene.
  void Decode(const Engine& engine, int screenWidth, int screenHeight);
  // How many rasters are waiting to be taken.
  int decoded() const;

 private:
  friend class Renderer;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace haul
