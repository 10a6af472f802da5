/*
 * Describes the fields of the box, sphere, capsule and cylinder colliders to a field table. Each
 * shape adds the shared base fields first, then its own dimensions, which are limited to between 0
 * and kLength.
 */
#include "haul/physics/Collider.h"

#include "haul/physics/BoxCollider.h"
#include "haul/physics/CapsuleCollider.h"
#include "haul/physics/CylinderCollider.h"
#include "haul/physics/SphereCollider.h"

namespace haul {

namespace {
// The capsule and cylinder share these names for their direction, so "y" means 1 in both.
// Renumbering an entry would turn both shapes.
const std::vector<std::pair<std::string, int>> kAxes = {{"x", 0}, {"y", 1}, {"z", 2}};
}

void BoxCollider::Fields(FieldTable<BoxCollider>& t) {
  BaseFields(t);
  t.Field("size", &BoxCollider::size).Range(0, physics_bounds::kLength);
}

void SphereCollider::Fields(FieldTable<SphereCollider>& t) {
  BaseFields(t);
  t.Field("radius", &SphereCollider::radius).Range(0, physics_bounds::kLength);
}

void CapsuleCollider::Fields(FieldTable<CapsuleCollider>& t) {
  BaseFields(t);
  t.Field("radius", &CapsuleCollider::radius)
      .Range(0, physics_bounds::kLength)
      .Field("height", &CapsuleCollider::height)
      .Range(0, physics_bounds::kLength);
  t.Enum("direction", &CapsuleCollider::direction, kAxes);
}

void CylinderCollider::Fields(FieldTable<CylinderCollider>& t) {
  BaseFields(t);
  t.Field("radius", &CylinderCollider::radius)
      .Range(0, physics_bounds::kLength)
      .Field("height", &CylinderCollider::height)
      .Range(0, physics_bounds::kLength);
  t.Enum("direction", &CylinderCollider::direction, kAxes);
}

}  // namespace haul
