#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "GlMesh.h"
#include "GlProgram.h"
#include "MeshBatcher.h"
#include "PictureCache.h"
#include "RuntimeMeshVertices.h"
#include "TextCache.h"
#include "WorldView.h"
#include "haul/render/MeshRenderer.h"
#include "haul/render/RuntimeMesh.h"
#include "haul/render/WorldText.h"

namespace haul {

class ShadowMap;

// The solid and see-through surfaces of the world: the built-in meshes, run-time meshes and
// world texts. Copies of a built-in mesh that look alike are drawn together in one call, and
// so are small run-time meshes that look alike (MeshBatcher); see-through surfaces are drawn
// one by one from the farthest to the nearest, a batch as one surface.
class WorldDrawer {
 public:
  WorldDrawer(PictureCache& pictures, TextCache& texts) : pictures_(pictures), texts_(texts) {}
  WorldDrawer(const WorldDrawer&) = delete;
  WorldDrawer& operator=(const WorldDrawer&) = delete;
  ~WorldDrawer();

  bool Init(std::string& error);

  // Takes this frame's surfaces (only those shown) and brings changed run-time meshes to the GL.
  void Prepare(const std::vector<const MeshRenderer*>& meshes,
               const std::vector<const RuntimeMesh*>& runtimeMeshes,
               const std::vector<const WorldText*>& texts);
  void DrawShadows(const ShadowMap& shadowMap);
  void DrawOpaque(const WorldView& view, const WorldLighting& lighting);
  void DrawBlended(const WorldView& view, const WorldLighting& lighting);

  // Lets go of what the GL holds for a component that is gone.
  void Forget(const Behaviour* component);
  void ForgetAll();

  int drawCalls() const { return drawCalls_; }
  // Small run-time meshes drawn together (on by default; off draws each on its own).
  void SetBatching(bool on) { batcher_.SetEnabled(on); }
  const MeshBatcher& batcher() const { return batcher_; }
  void ResetCounters() { drawCalls_ = 0; }

 private:
  struct Item {
    const GlMesh* mesh = nullptr;
    const GlMesh* coarse = nullptr;  // a cheaper form for the distance and the shadow map, if any
    MeshInstance instance;
    Vec3 center{0, 0, 0};  // of the bounding sphere, world space
    float radius = 0;      // metres
    // The middle of its three extents (metres): a copy thinner than this on two sides throws
    // a shadow that is only a line. Run-time meshes and texts count as thick.
    float thickness = 1e30f;
    GLuint texture = 0;
    Vec2 tiling{1, 1};
    Vec2 offset{0, 0};
    bool unlit = false;
    bool receiveShadows = true;
    bool castShadows = true;
    bool blended = false;
  };
  struct Uploaded {
    GlMesh mesh;
    std::uint64_t version = 0;
    bool usable = false;
    bool seeThrough = false;  // some vertex colour has alpha below 1
    Vec3 center{0, 0, 0};
    float radius = 0;
  };

  void AddItem(Item item);
  // An item's look from a material: colour, picture, lighting; `vertexSeeThrough`: some vertex
  // colour has alpha below 1.
  Item SurfaceItem(const Material& m, bool receiveShadows, bool vertexSeeThrough);
  Uploaded& Upload(const RuntimeMesh& mesh);
  void UseLit(const WorldView& view, const WorldLighting& lighting);
  // The lit pass's program, texture and values for the item; `shadowed` takes the shadow lookup.
  void SetSurface(const Item& item, bool shadowed);
  // True when the item's pass has a shadow map that falls on it.
  bool Shadowed(const Item& item) const;
  // Puts this pass's instances at the start of the instance buffer.
  void Stage(const std::vector<MeshInstance>& instances);

  PictureCache& pictures_;
  TextCache& texts_;
  // The lit shader's variants, by index: 1 textured, 2 shadowed.
  struct LitProgram {
    GlProgram gl;
    GLint viewProj = -1, shadowMatrix = -1, tiling = -1, offset = -1, normalOffset = -1, unlit = -1,
          sunDirection = -1, sunColor = -1, ambient = -1, eye = -1, fog = -1, fogColor = -1,
          shadowStrength = -1;
  };
  std::array<LitProgram, 4> lit_;
  const LitProgram* current_ = nullptr;
  GlProgram depth_;
  GLint depthLightViewProj_ = -1;
  std::array<std::unique_ptr<GlMesh>, 6> primitives_;
  std::array<std::unique_ptr<GlMesh>, 6> coarsePrimitives_;  // null where a shape has one form
  std::array<float, 6> primitiveRadius_{};
  GLuint instanceBuffer_ = 0;
  std::size_t instanceBytes_ = 0;
  std::unordered_map<const RuntimeMesh*, std::unique_ptr<Uploaded>> uploaded_;
  MeshBatcher batcher_;
  std::vector<const RuntimeMesh*> singles_;  // this frame's run-time meshes drawn on their own

  std::vector<Item> opaque_;  // sorted so that items drawn together sit side by side
  std::vector<Item> blended_;
  std::vector<MeshInstance> staging_;
  struct Run {
    const Item* item;  // the look of the run
    const GlMesh* mesh;
    std::size_t first;  // into staging_
    std::size_t count;
    float nearest;  // metres from the eye to the far side of its nearest copy
    bool shadowed;  // drawn with the shadow lookup
  };
  std::vector<std::pair<float, const Item*>> order_;
  void DrawRuns(bool lit);
  std::vector<Run> runs_;
  RuntimeMeshVertices scratch_;
  const ShadowMap* shadowMap_ = nullptr;  // the pass being drawn's, if it has one
  int drawCalls_ = 0;
};

}  // namespace haul
