/*
 * Sorts each frame's small meshes into batches and writes to the GL meshes what changed. Prepare
 * drives it: it finds each mesh's Member, renews its world-space copy if the mesh or its placing
 * changed, picks its batch, and calls Update on batches that differ from the last frame. Update
 * patches slots in place or falls back on Rebuild. Members and slots refer to each other, and
 * frame numbers tell which of them are current. Meshes are known by address, so Forget must be
 * called before an address can be reused.
 */
#include "MeshBatcher.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace haul {

namespace {

// The first three columns are the object's axes in the world, and their lengths its scales.
// Squares are compared so that one root is enough: scales 1, 3 and 2 give 1, 9 and 4, and the
// result is 3.
float LargestScale(const Mat4& m) {
  const float s = std::max(
      {glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))});
  return std::sqrt(s);
}

}  // namespace

// While off, Prepare does not follow which meshes come and go, so a switch either way starts again
// from nothing.
void MeshBatcher::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  ForgetAll();
}

MeshBatcher::Batch* MeshBatcher::FindBatch(std::uint64_t id) {
  for (auto& b : batches_)
    if (b->id == id) return b.get();
  return nullptr;
}

void MeshBatcher::Forget(const RuntimeMesh* mesh) {
  const auto it = members_.find(mesh);
  if (it == members_.end()) return;
  Member& m = it->second;
  // These entries point at the Member erased below, and MemberOf would follow them in the next
  // frame.
  std::erase_if(lastOrder_, [&](const auto& e) { return e.first == mesh; });
  // Its place becomes a gap; another mesh may come to live at the same address, and must not
  // be taken for this one.
  if (Batch* b = FindBatch(m.batch)) {
    if (m.slot < b->slots.size() && b->slots[m.slot].member == &m) b->slots[m.slot].member = nullptr;
    // Makes the next Prepare run Update on this batch if it still has members; that is where the
    // gap's triangles are written empty.
    b->stale = true;
  }
  members_.erase(it);
}

void MeshBatcher::ForgetAll() {
  members_.clear();
  order_.clear();
  lastOrder_.clear();
  batches_.clear();
  last_ = nullptr;
}

// Tries the batch of the previous mesh, then all of them, comparing the two flags before the
// costlier material. Batches are held by pointer, so the reference stays good when the list grows.
MeshBatcher::Batch& MeshBatcher::BatchFor(const RuntimeMesh& mesh, bool seeThrough) {
  const auto fits = [&](const Batch& b) {
    return b.receiveShadows == mesh.receiveShadows && b.seeThrough == seeThrough &&
           b.material == mesh.material;
  };
  if (last_ && fits(*last_)) return *last_;
  for (auto& b : batches_)
    if (fits(*b)) return *(last_ = b.get());
  auto b = std::make_unique<Batch>();
  b->material = mesh.material;
  b->receiveShadows = mesh.receiveShadows;
  b->seeThrough = seeThrough;
  // Ids are not reused, so a member that was hidden while its batch was dropped cannot take a
  // later batch for its old one.
  b->id = nextId_++;
  batches_.push_back(std::move(b));
  return *(last_ = batches_.back().get());
}

MeshBatcher::Member& MeshBatcher::MemberOf(const RuntimeMesh* mesh) {
  // Meshes that went since make a short gap; one that came is looked up.
  constexpr std::size_t kLookAhead = 16;
  // With the cursor at 5 and two meshes gone, the wanted one is found at 7 and the cursor moves to
  // 8. A miss leaves the cursor alone, so a newcomer does not lose the place for those after it.
  for (std::size_t i = cursor_; i < lastOrder_.size() && i < cursor_ + kLookAhead; ++i)
    if (lastOrder_[i].first == mesh) {
      cursor_ = i + 1;
      return *lastOrder_[i].second;
    }
  // Makes a new Member if there is none. An unordered_map does not move its elements when it
  // grows, so Member pointers hold until the entry is erased.
  return members_[mesh];
}

bool MeshBatcher::Moved(Member& m, const Transform& t) {
  const bool root = t.parent() == nullptr;
  // Only a root can be judged by its own placing, as a child also moves with its parent. m.root
  // must hold too, because a placing stored for a child was relative to that parent.
  if (root && m.root && !m.dirty && t.localPosition == m.position && t.localRotation == m.rotation &&
      t.localScale == m.scale)
    return false;
  const Mat4 model = t.LocalToWorld();
  m.root = root;
  m.position = t.localPosition;
  m.rotation = t.localRotation;
  m.scale = t.localScale;
  // A dirty member counts as moved even under the same matrix, since its vertices are new.
  if (!m.dirty && model == m.model) return false;
  m.model = model;
  return true;
}

// As the lit vertex shader places a vertex and turns its normal, so that a member looks the
// same in its batch as on its own.
void MeshBatcher::ToWorld(Member& m) {
  const Mat4& model = m.model;
  const glm::mat3 turn(model);
  const Vec3 s2(glm::dot(Vec3(model[0]), Vec3(model[0])), glm::dot(Vec3(model[1]), Vec3(model[1])),
                glm::dot(Vec3(model[2]), Vec3(model[2])));
  // Dividing by the squared scale before the matrix scales once leaves one division, as a normal
  // needs. With a scale of 2 along x, x is multiplied by 1/4 and then by 2, giving 1/2. The floor
  // avoids dividing by zero on a flattened axis.
  const Vec3 inverseSquares = 1.0f / glm::max(s2, Vec3(1e-10f));
  m.world = m.local.vertices;
  m.lo = Vec3(1e30f);
  m.hi = Vec3(-1e30f);
  for (MeshVertex& v : m.world) {
    v.position = Vec3(model * Vec4(v.position, 1.0f));
    v.normal = glm::normalize(turn * (v.normal * inverseSquares));
    m.lo = glm::min(m.lo, v.position);
    m.hi = glm::max(m.hi, v.position);
  }
  // Half the local box's diagonal, enlarged by the largest scale: a 2 x 2 x 1 box has a diagonal
  // of 3, so at scale 2 the radius is 3.
  m.radius = glm::length(m.local.hi - m.local.lo) * 0.5f * LargestScale(model);
  m.dirty = false;
}

void MeshBatcher::Prepare(const std::vector<const RuntimeMesh*>& meshes,
                          std::vector<const RuntimeMesh*>& single) {
  updates_ = rebuilds_ = 0;
  if (!enabled_) {
    single.insert(single.end(), meshes.begin(), meshes.end());
    return;
  }
  // Counted up before use, so the first frame is 1 and the zeros in a new Member's `seen` and
  // `changed` match no frame.
  ++frame_;
  for (auto& b : batches_) {
    b->frame.clear();
    b->frameMembers.clear();
  }
  order_.clear();
  cursor_ = 0;
  for (const RuntimeMesh* r : meshes) {
    if (r->castShadows || r->vertices().size() > kMaxVertices) {
      single.push_back(r);
      continue;
    }
    Member& m = MemberOf(r);
    order_.emplace_back(r, &m);
    if (m.version != r->version()) {
      m.version = r->version();
      // An unusable mesh is not looked at again until its version changes. It stays dirty
      // meanwhile, so its world form is made once it is usable.
      m.usable = r->Valid() && !r->triangles().empty();
      if (m.usable) {
        m.local.Build(*r);
        m.indices = r->triangles();
      }
      m.dirty = true;
    }
    if (!m.usable) continue;
    if (Moved(m, r->transform())) {
      ToWorld(m);
      m.changed = frame_;
    }
    // Tested after ToWorld, as the radius depends on the scale; a mesh can therefore go in and out
    // of batching as it is resized.
    if (m.radius > kMaxRadius) {
      single.push_back(r);
      continue;
    }
    Batch& b = BatchFor(*r, m.local.seeThrough);
    // Also the way a changed material or shadow setting takes effect. The old batch's slot still
    // points at this member, but the ids no longer agree, so Update empties it there.
    if (m.batch != b.id) {
      m.batch = b.id;
      m.slot = kNoSlot;
    }
    if (m.changed == frame_ || m.slot == kNoSlot) b.stale = true;
    m.seen = frame_;
    b.frame.push_back(r);
    b.frameMembers.push_back(&m);
  }
  std::swap(order_, lastOrder_);
  std::erase_if(batches_, [](const auto& b) { return b->frame.empty(); });
  last_ = nullptr;
  for (auto& b : batches_) {
    b->members = b->frame.size();
    // `stale` covers newcomers and changed members; comparing the lists finds those that left.
    if (b->stale || b->frame != b->built) Update(*b);
  }
}

void MeshBatcher::Empty(Batch& b, Batch::Slot& slot) {
  // A member that left for another batch keeps the place it has there.
  if (Member* m = slot.member;
      m && m->batch == b.id && m->slot < b.slots.size() && &b.slots[m->slot] == &slot)
    m->slot = kNoSlot;
  slot.member = nullptr;
  // A gap is met again on each Update, and counting it twice would spoil gapIndices.
  if (slot.emptied) return;
  // Triangles with all three corners at one vertex cover nothing.
  indices_.assign(slot.indexCount, slot.firstVertex);
  // As many indices are written as the slot had, so the slots after it stay where they are.
  b.mesh.WriteIndices(slot.firstIndex, indices_.data(), indices_.size());
  b.gapIndices += slot.indexCount;
  slot.emptied = true;
}

void MeshBatcher::Update(Batch& b) {
  ++updates_;
  b.stale = false;
  b.built = b.frame;
  if (b.slots.empty()) return Rebuild(b);
  // What went or changed, in place.
  for (std::size_t k = 0; k < b.slots.size(); ++k) {
    Batch::Slot& slot = b.slots[k];
    Member* m = slot.member;
    // A slot is current only if its member was shown this frame, is still in this batch and names
    // this very slot as its place.
    if (!m || m->seen != frame_ || m->batch != b.id || m->slot != k) {
      Empty(b, slot);
      continue;
    }
    if (m->changed != frame_) continue;
    // A member of another size cannot be written over without touching its neighbours. Empty
    // clears its slot number, so the loop below appends it like a newcomer.
    if (m->world.size() != slot.vertexCount || m->indices.size() != slot.indexCount) {
      Empty(b, slot);  // written again after the others
      continue;
    }
    b.mesh.WriteVertices(slot.firstVertex, m->world.data(), m->world.size());
    indices_.clear();
    for (const std::uint32_t i : m->indices) indices_.push_back(slot.firstVertex + i);
    b.mesh.WriteIndices(slot.firstIndex, indices_.data(), indices_.size());
  }
  // What came, after the last member, while it fits; else all of it again.
  std::size_t vertexEnd = b.vertexEnd, indexEnd = b.indexEnd;
  // The room is added up before anything is appended, so a Rebuild is chosen before newcomers are
  // written.
  for (const Member* m : b.frameMembers)
    if (m->slot == kNoSlot) {
      vertexEnd += m->world.size();
      indexEnd += m->indices.size();
    }
  // The end includes the newcomers here: with 500 indices in all, 250 in gaps are kept and 251
  // bring a rebuild.
  if (vertexEnd > b.mesh.vertexCapacity() || indexEnd > b.mesh.indexCapacity() || 2 * b.gapIndices > indexEnd)
    return Rebuild(b);
  for (Member* m : b.frameMembers) {
    if (m->slot != kNoSlot) continue;
    Batch::Slot slot{m,
                     static_cast<std::uint32_t>(b.vertexEnd),
                     static_cast<std::uint32_t>(m->world.size()),
                     b.indexEnd,
                     m->indices.size(),
                     false};
    b.mesh.WriteVertices(slot.firstVertex, m->world.data(), m->world.size());
    indices_.clear();
    // A mesh's indices count from its own first vertex: index 2 in a slot that starts at vertex 40
    // becomes 42.
    for (const std::uint32_t i : m->indices) indices_.push_back(slot.firstVertex + i);
    b.mesh.WriteIndices(slot.firstIndex, indices_.data(), indices_.size());
    m->slot = b.slots.size();
    b.slots.push_back(slot);
    b.vertexEnd += slot.vertexCount;
    b.indexEnd += slot.indexCount;
  }
  b.mesh.SetIndexCount(b.indexEnd);
  Bounds(b);
}

// Packs this frame's members without gaps and gives each a new slot. The old slots can simply be
// cleared, as Update has already detached the members that left.
void MeshBatcher::Rebuild(Batch& b) {
  ++rebuilds_;
  vertices_.clear();
  indices_.clear();
  b.slots.clear();
  for (Member* m : b.frameMembers) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    m->slot = b.slots.size();
    b.slots.push_back(Batch::Slot{m, base, static_cast<std::uint32_t>(m->world.size()), indices_.size(),
                                  m->indices.size(), false});
    vertices_.insert(vertices_.end(), m->world.begin(), m->world.end());
    for (const std::uint32_t i : m->indices) indices_.push_back(base + i);
  }
  b.mesh.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
  b.vertexEnd = vertices_.size();
  b.indexEnd = indices_.size();
  b.gapIndices = 0;
  Bounds(b);
}

// The sphere around the box of all members. It needs at least one, or the inverted starting values
// would remain; Prepare drops empty batches first. A box of 6 x 2 x 3 has a diagonal of 7 and so a
// radius of 3.5.
void MeshBatcher::Bounds(Batch& b) {
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Member* m : b.frameMembers) {
    lo = glm::min(lo, m->lo);
    hi = glm::max(hi, m->hi);
  }
  b.center = (lo + hi) * 0.5f;
  b.radius = glm::length(hi - lo) * 0.5f;
}

}  // namespace haul
