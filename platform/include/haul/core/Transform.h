#pragma once

#include "haul/core/Math.h"

namespace haul {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent. World values are
// derived on demand from the parent chain, so moving a parent moves its children.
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

 private:
  SceneObject& owner_;
};

}  // namespace haul
