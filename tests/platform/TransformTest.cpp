// World placement from the parent chain, kept between questions: every change anywhere above
// an object, however it is made, shows in its world values at once.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "support/TestWorld.h"

namespace haul::testing {
namespace {

// Equal to the bit, as a replay needs: -0 and 0 differ here.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The world matrix worked out afresh from the local values up the chain.
Mat4 Fresh(const SceneObject& o) {
  const Transform& t = o.transform();
  const Mat4 local =
      glm::scale(glm::translate(Mat4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation), t.localScale);
  return o.parent() ? Fresh(*o.parent()) * local : local;
}

Quat FreshRotation(const SceneObject& o) {
  return o.parent() ? FreshRotation(*o.parent()) * o.transform().localRotation : o.transform().localRotation;
}

TEST(Transform, WorldValuesFollowEveryChangeAbove) {
  TestWorld w;
  Engine& e = w.engine();
  SceneObject* top = e.CreateObject("top");
  SceneObject* middle = e.CreateObject("middle", top);
  SceneObject* leaf = e.CreateObject("leaf", middle);
  SceneObject* other = e.CreateObject("other");
  other->transform().localPosition = Vec3(-4, 1, 0);
  leaf->transform().localPosition = Vec3(0, 0, 2);
  const Quat quarter = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"as made", [] {}},
      {"the top moved by its field", [&] { top->transform().localPosition = Vec3(3, 0, 0); }},
      {"the middle turned", [&] { middle->transform().SetRotation(quarter); }},
      {"the top scaled", [&] { top->transform().localScale = Vec3(2, 1, 2); }},
      {"the leaf placed in the world", [&] { leaf->transform().SetPosition(Vec3(1, 2, 3)); }},
      {"the middle moved under another object", [&] { other->AddChild(top->DetachChild(middle)); }},
      {"the other object copied from the top", [&] { other->transform().CopyLocalFrom(top->transform()); }},
      {"the same value again", [&] { top->transform().localPosition = Vec3(3, 0, 0); }},
      {"flattened", [&] { other->transform().localScale.z = 0.0f; }},
      {"flattened the other way: zero's sign flipped", [&] { other->transform().localScale.z = -0.0f; }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    (void)leaf->transform().position();  // asked before the change, so the old values are kept
    change();
    for (const SceneObject* o : {top, middle, leaf, other}) {
      const Mat4 expected = Fresh(*o);
      EXPECT_TRUE(SameBits(o->transform().LocalToWorld(), expected)) << o->name();
      EXPECT_TRUE(SameBits(o->transform().position(), Vec3(expected[3]))) << o->name();
      EXPECT_TRUE(SameBits(o->transform().rotation(), FreshRotation(*o))) << o->name();
    }
    const Vec3 p(0.5f, -1, 2);
    const Vec3 there = middle->transform().TransformPoint(p);
    EXPECT_TRUE(SameBits(there, Vec3(Fresh(*middle) * Vec4(p, 1))));
    EXPECT_TRUE(SameBits(middle->transform().InverseTransformPoint(there),
                         Vec3(glm::inverse(Fresh(*middle)) * Vec4(there, 1))));
  }
}

}  // namespace
}  // namespace haul::testing
