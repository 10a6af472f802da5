#include "MeshBatcher.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "haul/core/Transform.h"

namespace haul {

namespace {

float LargestScale(const Mat4& m) {
  const float s = std::max(
      {glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))});
  return std::sqrt(s);
}

}  // namespace

void MeshBatcher::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  ForgetAll();
}

void MeshBatcher::Forget(const RuntimeMesh* mesh) {
  const auto it = members_.find(mesh);
  if (it == members_.end()) return;
  // Another mesh may come to live at the same address; the batch must not take it for this one.
  for (auto& b : batches_)
    if (b->id == it->second.batch) b->stale = true;
  members_.erase(it);
}

void MeshBatcher::ForgetAll() {
  members_.clear();
  batches_.clear();
  last_ = nullptr;
}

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
  b->id = nextId_++;
  batches_.push_back(std::move(b));
  return *(last_ = batches_.back().get());
}

// As the lit vertex shader places a vertex and turns its normal, so that a member looks the
// same in its batch as on its own.
void MeshBatcher::ToWorld(Member& m) {
  const Mat4& model = m.model;
  const glm::mat3 turn(model);
  const Vec3 s2(glm::dot(Vec3(model[0]), Vec3(model[0])), glm::dot(Vec3(model[1]), Vec3(model[1])),
                glm::dot(Vec3(model[2]), Vec3(model[2])));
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
  m.dirty = false;
}

void MeshBatcher::Prepare(const std::vector<const RuntimeMesh*>& meshes,
                          std::vector<const RuntimeMesh*>& single) {
  rebuilds_ = 0;
  if (!enabled_) {
    single.insert(single.end(), meshes.begin(), meshes.end());
    return;
  }
  for (auto& b : batches_) b->frame.clear();
  for (const RuntimeMesh* r : meshes) {
    if (r->castShadows || r->vertices().size() > kMaxVertices) {
      single.push_back(r);
      continue;
    }
    Member& m = members_[r];
    if (m.version != r->version()) {
      m.version = r->version();
      m.usable = r->Valid() && !r->triangles().empty();
      if (m.usable) m.local.Build(*r);
      m.dirty = true;
    }
    if (!m.usable) continue;
    const Mat4 model = r->transform().LocalToWorld();
    if (glm::length(m.local.hi - m.local.lo) * 0.5f * LargestScale(model) > kMaxRadius) {
      single.push_back(r);
      continue;
    }
    bool changed = m.dirty;
    if (model != m.model) {
      m.model = model;
      changed = true;
    }
    if (changed) ToWorld(m);
    Batch& b = BatchFor(*r, m.local.seeThrough);
    if (changed || m.batch != b.id) b.stale = true;
    m.batch = b.id;
    b.frame.push_back(r);
  }
  std::erase_if(batches_, [](const auto& b) { return b->frame.empty(); });
  last_ = nullptr;
  for (auto& b : batches_) {
    b->members = b->frame.size();
    if (b->stale || b->frame != b->built) Rebuild(*b);
  }
}

void MeshBatcher::Rebuild(Batch& b) {
  vertices_.clear();
  indices_.clear();
  Vec3 lo(1e30f), hi(-1e30f);
  for (const RuntimeMesh* r : b.frame) {
    const Member& m = members_.at(r);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), m.world.begin(), m.world.end());
    for (const std::uint32_t i : r->triangles()) indices_.push_back(base + i);
    lo = glm::min(lo, m.lo);
    hi = glm::max(hi, m.hi);
  }
  b.mesh.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
  b.center = (lo + hi) * 0.5f;
  b.radius = glm::length(hi - lo) * 0.5f;
  b.built = b.frame;
  b.stale = false;
  ++rebuilds_;
}

}  // namespace haul
