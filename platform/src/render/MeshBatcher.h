#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "GlMesh.h"
#include "RuntimeMeshVertices.h"
#include "haul/render/Material.h"
#include "haul/render/RuntimeMesh.h"

namespace haul {

// Small run-time meshes that look alike, drawn as one. Skid marks come by the thousand, a
// small mesh each; a draw call apiece would cost more than the rest of the frame together.
// Meshes of one material (equal in value) and one shadow reception that cast no shadow, of
// at most kMaxVertices vertices and kMaxRadius across in the world, are put into one mesh in
// world space, drawn with one call and looking as each of them did on its own. That mesh is
// built again only in a frame in which one of its members came, went, moved or changed;
// otherwise the GL keeps what it has.
class MeshBatcher {
 public:
  static constexpr std::size_t kMaxVertices = 64;
  static constexpr float kMaxRadius = 8;  // metres, the bounding sphere's, in the world

  struct Batch {
    Material material;
    bool receiveShadows = true;
    bool seeThrough = false;  // its members' vertex colours
    GlMesh mesh;              // world space
    Vec3 center{0, 0, 0};     // of the bounding sphere, world space
    float radius = 0;         // metres
    std::size_t members = 0;  // meshes in it this frame

   private:
    friend class MeshBatcher;
    std::uint64_t id = 0;
    std::vector<const RuntimeMesh*> built;  // what the GL mesh holds, in order
    std::vector<const RuntimeMesh*> frame;  // this frame's members, in scene order
    bool stale = true;
  };

  // Off: every mesh is left to be drawn on its own (for comparisons).
  void SetEnabled(bool on);
  bool enabled() const { return enabled_; }

  // Takes this frame's run-time meshes (those shown, in scene order). The meshes it does not
  // batch are put in `single`, in order, to be drawn on their own; meshes whose lists do not
  // fit together are in neither, as they are not drawn.
  void Prepare(const std::vector<const RuntimeMesh*>& meshes, std::vector<const RuntimeMesh*>& single);
  // This frame's batches, none empty.
  const std::vector<std::unique_ptr<Batch>>& batches() const { return batches_; }
  // Batches built again in the last Prepare.
  int rebuilds() const { return rebuilds_; }

  void Forget(const RuntimeMesh* mesh);
  void ForgetAll();

 private:
  // What one member brings, kept from frame to frame.
  struct Member {
    std::uint64_t version = 0;  // of the mesh, as last read
    bool usable = false;
    bool dirty = true;  // the world form must be worked out again
    RuntimeMeshVertices local;
    Mat4 model{1.0f};
    std::vector<MeshVertex> world;
    Vec3 lo{0, 0, 0}, hi{0, 0, 0};  // world space
    std::uint64_t batch = 0;        // the batch it was last put in; 0: none
  };

  Batch& BatchFor(const RuntimeMesh& mesh, bool seeThrough);
  static void ToWorld(Member& m);
  void Rebuild(Batch& b);

  bool enabled_ = true;
  std::unordered_map<const RuntimeMesh*, Member> members_;
  std::vector<std::unique_ptr<Batch>> batches_;
  Batch* last_ = nullptr;  // neighbours in the scene mostly share a batch
  std::uint64_t nextId_ = 1;
  int rebuilds_ = 0;
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace haul
