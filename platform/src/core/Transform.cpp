/*
 * Builds local and world matrices on demand and caches them. Every rebuild takes a new number from
 * one shared counter, and each cached result remembers the numbers it was made from. A change to a
 * field or an ancestor is therefore found at the next read, with no message sent down the tree.
 */
#include "haul/core/Transform.h"

#include <atomic>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "haul/core/SceneObject.h"

namespace haul {

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

// Starts at 1, which leaves 0 to mean "not built yet" or "no parent".
std::uint64_t Transform::NextMaking() {
  static std::atomic<std::uint64_t> count{0};
  return count.fetch_add(1, std::memory_order_relaxed) + 1;
}

const Mat4& Transform::LocalRef() const {
  // Compares bytes, so a NaN equals itself and does not force a rebuild on each read.
  const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  if (localMaking_ == 0 || !same(localPosition, localFromPosition_) ||
      !same(localRotation, localFromRotation_) || !same(localScale, localFromScale_)) {
    // A point is scaled first, then rotated, then moved.
    Mat4 m = glm::translate(Mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    local_ = glm::scale(m, localScale);
    localFromPosition_ = localPosition;
    localFromRotation_ = localRotation;
    localFromScale_ = localScale;
    localMaking_ = NextMaking();
  }
  return local_;
}

const Mat4& Transform::WorldRef() const {
  const Mat4& local = LocalRef();
  const Transform* p = parent();
  // Must come before the parent's number is read, since this call may renew it.
  const Mat4* above = p ? &p->WorldRef() : nullptr;
  const std::uint64_t parentMaking = p ? p->worldMaking_ : 0;
  // Numbers are unique across transforms, so a switch to another parent shows up here too.
  if (worldMaking_ == 0 || worldFromLocal_ != localMaking_ || worldFromParent_ != parentMaking) {
    world_ = above ? *above * local : local;
    worldFromLocal_ = localMaking_;
    worldFromParent_ = parentMaking;
    worldMaking_ = NextMaking();
  }
  return world_;
}

std::uint64_t Transform::localMaking() const {
  LocalRef();
  return localMaking_;
}

std::uint64_t Transform::worldMaking() const {
  WorldRef();
  return worldMaking_;
}

Mat4 Transform::LocalMatrix() const {
  return LocalRef();
}

Mat4 Transform::LocalToWorld() const {
  return WorldRef();
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  // Multiplies rotations instead of reading the world matrix, which keeps ancestors' scale out of
  // the result.
  return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  // Solves parent * local = world for local; normalizing removes rounding drift.
  localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return Vec3(WorldRef() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Mat4& m = WorldRef();
  // The inverse is made only when asked for and reused until the world matrix is rebuilt.
  if (inverseFrom_ != worldMaking_) {
    inverse_ = glm::inverse(m);
    inverseFrom_ = worldMaking_;
  }
  return Vec3(inverse_ * Vec4(world, 1.0f));
}

void Transform::CopyLocalFrom(const Transform& other) {
  localPosition = other.localPosition;
  localRotation = other.localRotation;
  localScale = other.localScale;
}

}  // namespace haul
