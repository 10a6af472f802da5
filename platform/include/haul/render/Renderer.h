#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "haul/core/Engine.h"
#include "haul/core/Log.h"
#include "haul/render/PicturePreload.h"
#include "haul/render/Window.h"
#include "haul/render/WorldLine.h"

namespace haul {

// Draws the engine's scene into a window each frame, as an engine system.
//
// Draw: the cameras in order of depth, each into its viewport: its clear (the sky, a colour or
// only the depth), the solid world lit by the sun with its shadow map, see-through surfaces
// and world texts from far to near, then particles. Without a camera the window is cleared to dark
// grey. Then the screen pictures and the retained UI's pictures by depth, and the screen texts
// over them.
// DrawGui: the commands of the GUI pass that just ran.
//
// A frame that is the same as the frame on the screen is not drawn at all (frameDrawn() is
// false; the caller then skips the swap), so an idle menu costs next to nothing, flat or 3D:
// the same flat layer and, with cameras, the same world (nothing drawn moved or changed, no
// particles, no line source). It is still drawn at least every kRefreshSeconds, after the
// window was uncovered or resized, and after RequestRedraw. A world whose cameras all ask for
// fewer frames a second (Camera::framesPerSecond) keeps its last picture until it is due,
// while the flat layer does not change.
//
// The 2D layer is laid out in the engine's screen size (the input snapshot's) and stretched
// over the whole drawable, so what is drawn is where hit tests look for it.
//
// Destroy it before its window (it holds the window's GL objects) and before its engine: it
// takes itself off the engine's systems when it goes.
class Renderer : public EngineSystem {
 public:
  // Needs the window's context current. Null with the reason in `error` when the GL lacks
  // what drawing needs.
  static std::unique_ptr<Renderer> Create(Engine& engine, Window& window, Log& log, std::string& error);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer() override;

  void Draw() override;
  void DrawGui() override;
  void ObjectRemoved(SceneObject& object) override;
  void SceneUnloaded() override;

  // Figures about the last frame drawn.
  struct Stats {
    int drawCalls = 0;
    int cameras = 0;
    int meshes = 0;         // built-in and run-time meshes handed to the GL
    int batchedMeshes = 0;  // small run-time meshes drawn together with others that look alike
    int batchUpdates = 0;   // batches whose vertices the GL was given again this frame, in part or whole
    int batchRebuilds = 0;  // of those, the ones built again whole
    int particles = 0;
  };
  const Stats& stats() const { return stats_; }
  // True when the last frame was drawn into the window's back buffer and needs a swap.
  bool frameDrawn() const { return drawn_; }
  // Draws the last frame after all when it was left undrawn (for a screenshot of it).
  void Redraw();
  // The next frame is drawn even if it matches the one on the screen.
  void RequestRedraw();
  // Small run-time meshes that look alike (skid marks) are drawn together, from one vertex
  // buffer in world space that changes only when one of them comes, goes, moves or changes,
  // and then in place where it can.
  // On by default; off draws each on its own, as a comparison does.
  void SetMeshBatching(bool on);
  // The share of the window's width and height the 3D world is drawn at before it is
  // stretched over the window (the flat layer is always drawn at full size). 0 (the default)
  // leaves it to the renderer: 1 on a hardware GL; on a software GL as many pixels as it
  // shades in time for 60 frames a second, never under half. Else from 0.5 to 1.
  void SetWorldScale(float scale);
  // The scale the next frame's world is drawn at.
  float worldScale() const;

  // Takes the pictures decoded ahead: the frames that ask for them upload them as they are.
  void TakePictures(PicturePreload& preload);
  // Makes what drawing the world takes, if a camera has not made it already: a start does it
  // after its first frame, so a flat first screen is not kept waiting for it, nor a level later.
  void PrepareWorld();

  // Lines drawn in every camera over the world each frame, asked for when the world is drawn
  // (null: none). For tuning views such as the physics wireframe.
  void SetLineSource(std::function<void(std::vector<WorldLine>&)> source);
  static constexpr double kRefreshSeconds = 10.0;
  // True when the GL is a software rasteriser (llvmpipe, softpipe): costly features stay off.
  bool softwareRenderer() const;

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  Stats stats_;
  bool drawn_ = false;
};

}  // namespace haul
