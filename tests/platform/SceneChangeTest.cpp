// Loading scenes by name: when a change happens, which one wins, what survives it.
#include <gtest/gtest.h>

#include "fixtures/Probe.h"
#include "haul/gui/Gui.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

class SceneChange : public ::testing::Test {
 protected:
  SceneChange() : world(std::string(HAUL_TEST_FIXTURES) + "/platform/fixtures/assets") {
    world.registry().Register<Probe>("Probe");
  }
  void SetUp() override { Probe::journal = &calls; }
  void TearDown() override { Probe::journal = nullptr; }
  TestWorld world;
  std::vector<std::string> calls;
};

TEST_F(SceneChange, ALoadAskedForDuringAFrameHappensAtTheStartOfTheNext) {
  world.Load("a");
  world.Run(1);
  calls.clear();

  struct Asker : BehaviourOf<Asker> {
    static void Fields(FieldTable<Asker>&) {}
    void Update() override { engine().LoadScene("b"); }
  };
  world.engine().FindObject("A")->AddComponent<Asker>();
  world.Run(1);  // asks in Update; the rest of this frame still runs in "a"
  EXPECT_EQ(world.engine().sceneName(), "a");
  EXPECT_EQ(calls.back(), "a.OnGUI");
  calls.clear();
  world.Run(1, 0.0f);
  EXPECT_EQ(world.engine().sceneName(), "b");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable", "b.Start",
                                             "b.Update", "b.LateUpdate", "b.OnGUI"}));
}

TEST_F(SceneChange, TheLastRequestOfAFrameWinsAndClassWideValuesStay) {
  world.Load("a");
  Probe::classWide = 41;
  world.engine().LoadScene("b");
  world.engine().LoadScene("a");
  world.engine().LoadScene("b");
  world.Run(1);
  EXPECT_EQ(world.engine().sceneName(), "b");
  EXPECT_NE(world.engine().FindObject("B"), nullptr);
  EXPECT_EQ(world.engine().FindObject("A"), nullptr);
  EXPECT_EQ(Probe::classWide, 41);
  Probe::classWide = 0;
}

TEST_F(SceneChange, ASceneThatCannotBeLoadedLeavesTheCurrentOne) {
  world.Load("a");
  world.engine().LoadScene("no_such_scene");
  world.Run(2);
  EXPECT_EQ(world.engine().sceneName(), "a");
  EXPECT_NE(world.engine().FindObject("A"), nullptr);
  EXPECT_TRUE(world.log().Contains("no_such_scene")) << "one error line says which scene";
}

// A screen that makes the GUI see-through (the pause menu) leaves the next scene's GUI as it
// would be at a first start; within a scene the colours persist from pass to pass.
TEST(SceneChangeGui, TheNextSceneStartsWithTheGuiUntinted) {
  TestWorld world(std::string(HAUL_TEST_FIXTURES) + "/platform/fixtures/assets");
  world.registry().Register<Probe>("Probe");
  world.Load("a");
  world.Run(1);
  Gui& gui = world.engine().gui();
  gui.backgroundColor = Color{1, 1, 1, 0};
  gui.contentColor = Color{0.5f, 0.5f, 0.5f, 1};
  world.Run(1);
  EXPECT_EQ(gui.backgroundColor, (Color{1, 1, 1, 0})) << "kept from pass to pass";
  world.engine().LoadScene("b");
  world.Run(1);
  EXPECT_EQ(world.engine().sceneName(), "b");
  EXPECT_EQ(gui.backgroundColor, (Color{1, 1, 1, 1}));
  EXPECT_EQ(gui.contentColor, (Color{1, 1, 1, 1}));
  EXPECT_EQ(gui.color, (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace haul::testing
