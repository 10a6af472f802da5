#pragma once

#include <cstdint>

#include "haul/core/Math.h"

namespace haul {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent. World values are
// derived on demand from the parent chain, so moving a parent moves its children. Even its
// questions keep matrices for the next ones: one thread at a time.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition{0, 0, 0};  // metres
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1, 1, 1};

  SceneObject& object() const { return owner_; }
  Transform* parent() const;

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }  // degrees

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

  Mat4 LocalMatrix() const;
  Mat4 LocalToWorld() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

  void CopyLocalFrom(const Transform& other);
  // A number that stays the same exactly as long as the local values do, bit for bit: what
  // was worked out from them holds while it does.
  std::uint64_t localMaking() const;
  // The same for the world values: it stays as long as the local values of the whole chain
  // up to the root do.
  std::uint64_t worldMaking() const;

 private:
  // The matrices are kept with what they were made from and made again only when that
  // changed: most objects never move, yet every world position asks for the matrices of the
  // whole chain above it. The local one is made again when the local values differ bit for
  // bit, the world one when the local one or the parent's world one was made again; each
  // making takes a new number from a count the class shares, so no two makings ever look
  // alike, not even those of an object freed and another made at its address.
  const Mat4& LocalRef() const;
  const Mat4& WorldRef() const;
  static std::uint64_t NextMaking();

  SceneObject& owner_;
  mutable Mat4 local_{1.0f};
  mutable Vec3 localFromPosition_{0, 0, 0};
  mutable Quat localFromRotation_{1, 0, 0, 0};
  mutable Vec3 localFromScale_{1, 1, 1};
  mutable std::uint64_t localMaking_ = 0;  // 0: not made yet
  mutable Mat4 world_{1.0f};
  mutable std::uint64_t worldMaking_ = 0;
  mutable std::uint64_t worldFromLocal_ = 0;   // the making of the local matrix it was made from
  mutable std::uint64_t worldFromParent_ = 0;  // and of the parent's world matrix (0: no parent)
  mutable Mat4 inverse_{1.0f};
  mutable std::uint64_t inverseFrom_ = 0;  // the making of the world matrix it inverts
};

}  // namespace haul
