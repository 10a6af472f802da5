#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "GlMesh.h"
#include "RuntimeMeshVertices.h"
#include "haul/core/Transform.h"
#include "haul/render/Material.h"
#include "haul/render/RuntimeMesh.h"

namespace haul {

// Small run-time meshes that look alike, drawn as one. Skid marks come by the thousand, a
// small mesh each; a draw call apiece would cost more than the rest of the frame together.
// Meshes of one material (equal in value) and one shadow reception that cast no shadow, of
// at most kMaxVertices vertices and kMaxRadius across in the world, are put into one mesh in
// world space, drawn with one call and looking as each of them did on its own.
//
// That mesh changes only in a frame in which one of its members came, went, moved or
// changed, and then only where it did: a newcomer is written after the last member, a member
// that went leaves a gap of empty triangles, a member that changed is written over in place.
// The whole mesh is built again, in scene order, when gaps make up half of it or newcomers
// no longer fit. Members are drawn in the order they joined, which for marks laid one after
// the other is the scene's.
class MeshBatcher {
  struct Member;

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
    // Where a member lies in the GL mesh; a gap once its member went (member null).
    struct Slot {
      Member* member = nullptr;
      std::uint32_t firstVertex = 0, vertexCount = 0;
      std::size_t firstIndex = 0, indexCount = 0;
      bool emptied = true;  // its triangles were written empty
    };
    std::uint64_t id = 0;
    std::vector<Slot> slots;                  // in the GL mesh's order
    std::size_t vertexEnd = 0, indexEnd = 0;  // what the slots take up
    std::size_t gapIndices = 0;
    std::vector<const RuntimeMesh*> built;  // the members as of the last change, in scene order
    std::vector<const RuntimeMesh*> frame;  // this frame's members, in scene order
    std::vector<Member*> frameMembers;      // what each of them brings
    bool stale = true;                      // something may have changed since the last frame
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
  // Batches whose GL mesh was written to in the last Prepare, and those built again whole.
  int updates() const { return updates_; }
  int rebuilds() const { return rebuilds_; }

  void Forget(const RuntimeMesh* mesh);
  void ForgetAll();

 private:
  static constexpr std::size_t kNoSlot = ~std::size_t{0};

  // What one member brings, kept from frame to frame.
  struct Member {
    std::uint64_t version = 0;  // of the mesh, as last read
    bool usable = false;
    bool dirty = true;  // the world form must be worked out again
    RuntimeMeshVertices local;
    std::vector<std::uint32_t> indices;  // the mesh's triangles
    // Where it stood: a root object's own placing, which is cheaper to compare than its matrix.
    bool root = false;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    Mat4 model{1.0f};
    float radius = 0;  // metres, the bounding sphere's in the world
    std::vector<MeshVertex> world;
    Vec3 lo{0, 0, 0}, hi{0, 0, 0};  // world space
    std::uint64_t batch = 0;        // the batch it is in; 0: none
    std::size_t slot = kNoSlot;     // its place in that batch's GL mesh
    std::uint64_t seen = 0;         // the last frame it was shown in
    std::uint64_t changed = 0;      // the last frame its world form changed
  };

  Batch& BatchFor(const RuntimeMesh& mesh, bool seeThrough);
  Batch* FindBatch(std::uint64_t id);
  // Whether the mesh's object stands elsewhere than it did; brings `m` up to date if so.
  static bool Moved(Member& m, const Transform& t);
  static void ToWorld(Member& m);
  // The member of a mesh, found first where the last frame had it: frames mostly show the
  // same meshes in the same order, and a look along that order costs less than a hash.
  Member& MemberOf(const RuntimeMesh* mesh);
  // Brings the batch's GL mesh up to this frame's members, in place where it can.
  void Update(Batch& b);
  void Rebuild(Batch& b);
  void Empty(Batch& b, Batch::Slot& slot);
  void Bounds(Batch& b);

  bool enabled_ = true;
  std::unordered_map<const RuntimeMesh*, Member> members_;
  std::vector<std::pair<const RuntimeMesh*, Member*>> order_, lastOrder_;  // this frame's and the last
  std::size_t cursor_ = 0;                                                 // into lastOrder_
  std::vector<std::unique_ptr<Batch>> batches_;
  Batch* last_ = nullptr;  // neighbours in the scene mostly share a batch
  std::uint64_t nextId_ = 1;
  std::uint64_t frame_ = 0;
  int updates_ = 0, rebuilds_ = 0;
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace haul
