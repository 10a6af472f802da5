// Lines that components add to the wireframe view: who is asked, and the sphere outline.
#include <gtest/gtest.h>

#include "haul/render/DebugLineSource.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

// One line from its object straight up, coloured by its own number.
class Marker : public BehaviourOf<Marker>, public DebugLineSource {
 public:
  // Goes out as the red channel of the line, which lets the test tell which marker drew it.
  float number = 0;
  void AddDebugLines(std::vector<WorldLine>& out) const override {
    const Vec3 at = transform().position();
    out.push_back(WorldLine{at, at + Vec3(0, 1, 0), Color{number, 0, 0, 1}});
  }
};

TEST(DebugLineSourceTest, EveryEnabledSourceOnAnActiveObjectIsAskedInSceneOrder) {
  TestWorld w;
  w.engine().SetScene("lines", {});
  // Returns the object so that each call can go on to move it, hide it or switch its marker off.
  auto add = [&](const char* name, float number, SceneObject* parent = nullptr) {
    SceneObject* o = w.engine().CreateObject(name, parent);
    o->AddComponent<Marker>()->number = number;
    return o;
  };
  SceneObject* first = add("First", 1);
  first->transform().localPosition = Vec3(2, 0, 0);
  // The child sits at (0, 0, 3) under a parent at (2, 0, 0), hence the (2, 0, 3) expected below.
  add("Child", 2, first)->transform().localPosition = Vec3(0, 0, 3);
  add("Hidden", 3)->SetActive(false);
  add("Off", 4)->GetComponent<Marker>()->SetEnabled(false);
  SceneObject* hiddenParent = add("HiddenParent", 5);
  add("UnderHidden", 6, hiddenParent);
  // Only the parent is switched off; the child must drop out through it.
  hiddenParent->SetActive(false);
  add("Last", 7);

  std::vector<WorldLine> lines;
  CollectDebugLines(w.engine(), lines);
  // Of seven markers, 3 to 6 drop out, leaving 1, 2 and 7. The assertion also guards the indexing
  // that follows.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].color.r, 1);
  EXPECT_EQ(lines[1].color.r, 2);
  EXPECT_EQ(lines[1].from, Vec3(2, 0, 3)) << "world positions";
  EXPECT_EQ(lines[2].color.r, 7);
}

TEST(DebugLineSourceTest, AWireSphereIsThreeClosedCirclesOfItsRadius) {
  std::vector<WorldLine> lines;
  const Vec3 centre(1, 2, 3);
  AddWireSphere(lines, centre, 0.5f, Color{0, 1, 0, 1});
  ASSERT_EQ(lines.size() % 3, 0u);
  const std::size_t perCircle = lines.size() / 3;
  // An empty list would pass the remainder check, as 0 % 3 is 0; this floor rejects it.
  ASSERT_GE(perCircle, 12u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NEAR(glm::distance(lines[i].from, centre), 0.5f, 1e-5f);
    EXPECT_NEAR(glm::distance(lines[i].to, centre), 0.5f, 1e-5f);
    const WorldLine& next = lines[i % perCircle == perCircle - 1 ? i + 1 - perCircle : i + 1];
    EXPECT_NEAR(glm::distance(lines[i].to, next.from), 0, 1e-5f) << "each circle is closed";
  }
  // One circle in each axis plane: each leaves one coordinate at the centre's.
  for (int axis = 0; axis < 3; ++axis) {
    // Counts the circles lying flat across this axis. Two circles in the same plane would give 2
    // here and leave another axis with 0.
    int flat = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      bool keeps = true;
      for (std::size_t i = c * perCircle; i < (c + 1) * perCircle; ++i)
        keeps &= std::abs(lines[i].from[axis] - centre[axis]) < 1e-5f;
      flat += keeps;
    }
    EXPECT_EQ(flat, 1) << "axis " << axis;
  }
}

}  // namespace
}  // namespace haul::testing
