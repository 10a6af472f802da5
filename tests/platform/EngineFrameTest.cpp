// The frame, the life cycle and the time-scale rules of the engine.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/Probe.h"
#include "support/TestWorld.h"
#include "util/destroyAfter.h"

namespace haul::testing {
namespace {

class EngineFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    world.registry().Register<Probe>("Probe");  // copies follow references through the field table
    Probe::journal = &calls;
  }
  void TearDown() override { Probe::journal = nullptr; }

  Probe& AddProbe(const std::string& label, SceneObject* parent = nullptr, bool active = true) {
    SceneObject* o = world.engine().CreateObject(label, parent);
    o->SetActive(false);  // label it before it wakes
    auto* p = o->AddComponent<Probe>();
    p->label = label;
    o->SetActive(active);
    return *p;
  }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  TestWorld world;
  std::vector<std::string> calls;
};

TEST_F(EngineFrame, CallsComeInTheOrderOfTheFrame) {
  world.engine().SetScene("empty", {});
  // An inactive object's behaviour wakes when it is activated, not before.
  Probe& later = AddProbe("later", nullptr, false);
  AddProbe("p");
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));

  world.Run(1, 0.02f);  // exactly one physics step
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate", "p.OnGUI"}));

  later.object().SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"later.Awake", "later.OnEnable"}));
  world.Run(1, 0.0f);  // no physics step; the newly active one starts before its first Update
  // Calls go in the order the behaviours joined the scene.
  EXPECT_EQ(Take(), (std::vector<std::string>{"later.Start", "later.Update", "p.Update", "later.LateUpdate",
                                              "p.LateUpdate", "later.OnGUI", "p.OnGUI"}));
}

// A scene's Starts may come before its first frame (a window run makes them on the thread
// that loads the scene), just as that frame would make them, and only when nothing comes
// before them in a frame.
TEST_F(EngineFrame, StartsCanComeBeforeTheFirstFrame) {
  world.engine().SetScene("empty", {});
  AddProbe("p");
  AddProbe("off", nullptr, false);
  Take();
  EXPECT_TRUE(world.engine().StartBeforeFirstFrame());
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.Start"}));
  world.Run(1, 0.0f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnGUI"}));

  // A scene change asked for comes first in a frame: the Starts wait for the frame.
  world.engine().SetScene("empty", {});
  AddProbe("q");
  world.engine().LoadScene("next");
  Take();
  EXPECT_FALSE(world.engine().StartBeforeFirstFrame());
  EXPECT_TRUE(Take().empty());
}

TEST_F(EngineFrame, DisabledBehavioursAndInactiveObjectsGetNoCalls) {
  world.engine().SetScene("empty", {});
  Probe& parent = AddProbe("parent");
  Probe& child = AddProbe("child", &parent.object());
  Probe& off = AddProbe("off");
  off.SetEnabled(false);  // it has woken already; it must neither start nor update
  world.Run(1);
  Take();

  parent.object().SetActive(false);  // the child goes quiet with its parent
  EXPECT_EQ(Take(), (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
  world.Run(3);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(off.started());

  off.SetEnabled(true);
  world.Run(1, 0.0f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"off.OnEnable", "off.Start", "off.Update", "off.LateUpdate",
                                              "off.OnGUI"}));
  (void)child;
}

// Whether an object is active with everything above it follows every change above it: an
// ancestor switched, a subtree moved under another, a copy made under an inactive object.
TEST_F(EngineFrame, ActiveInHierarchyFollowsEveryChangeAbove) {
  Engine& e = world.engine();
  SceneObject* top = e.CreateObject("top");
  SceneObject* middle = e.CreateObject("middle", top);
  SceneObject* leaf = e.CreateObject("leaf", middle);
  EXPECT_TRUE(leaf->activeInHierarchy());
  top->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  leaf->SetActive(false);
  top->SetActive(true);
  EXPECT_TRUE(middle->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy()) << "off itself";
  leaf->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());

  SceneObject* off = e.CreateObject("off");
  off->SetActive(false);
  std::unique_ptr<SceneObject> moved = top->DetachChild(middle);
  EXPECT_TRUE(leaf->activeInHierarchy()) << "detached, with nothing above it";
  off->AddChild(std::move(moved));
  EXPECT_FALSE(leaf->activeInHierarchy()) << "under an inactive object";
  off->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());

  off->SetActive(false);
  SceneObject* copy = e.Instantiate(*middle, Vec3(0), Quat(1, 0, 0, 0), top);
  EXPECT_TRUE(copy->activeInHierarchy() && copy->children()[0]->activeInHierarchy());
  SceneObject* hidden = e.Instantiate(*middle, Vec3(0), Quat(1, 0, 0, 0), off);
  EXPECT_FALSE(hidden->children()[0]->activeInHierarchy());
}

// The engine calls only the frame passes a class has code for; a class derived from a
// behaviour class without a BehaviourOf of its own is called for every pass, whatever it adds.
TEST_F(EngineFrame, OnlyThePassesAClassHasCodeForAreCalled) {
  struct OnlyData : BehaviourOf<OnlyData> {};
  struct Counts : BehaviourOf<Counts> {
    int updates = 0;
    void Update() override { ++updates; }
  };
  struct CountsMore : Counts {
    int fixedUpdates = 0;
    void FixedUpdate() override { ++fixedUpdates; }
  };
  EXPECT_EQ(OnlyData().FramePasses(), 0u);
  EXPECT_EQ(Counts().FramePasses(), unsigned(Behaviour::kUpdate));
  EXPECT_EQ(CountsMore().FramePasses(), unsigned(Behaviour::kEveryPass));
  struct Touched : BehaviourOf<Touched> {
    void OnCollisionExit(const Collision&) override {}
  };
  struct Crossed : BehaviourOf<Crossed> {
    void OnTriggerStay(const Collider&) override {}
  };
  EXPECT_EQ(Touched().FramePasses(), unsigned(Behaviour::kCollisionCalls)) << "not a frame pass, not ticked";
  EXPECT_EQ(Crossed().FramePasses(), unsigned(Behaviour::kTriggerCalls));
  SceneObject* o = world.engine().CreateObject("o");
  o->AddComponent<OnlyData>();
  auto* counts = o->AddComponent<Counts>();
  auto* more = o->AddComponent<CountsMore>();
  world.Run(3, InputSnapshot{}, 0.02f);
  EXPECT_EQ(counts->updates, 3);
  EXPECT_EQ(more->updates, 3);
  EXPECT_EQ(more->fixedUpdates, 3);
  EXPECT_TRUE(o->GetComponent<OnlyData>()->started()) << "started all the same";
}

TEST_F(EngineFrame, PhysicsStepsFollowScaledTime) {
  world.engine().SetScene("empty", {});
  AddProbe("p");
  auto stepsPerFrame = [&](int frames, float dt) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
      Take();
      world.Run(1, dt);
      const auto c = Take();
      out.push_back(static_cast<int>(std::count(c.begin(), c.end(), "p.FixedUpdate")));
    }
    return out;
  };
  stepsPerFrame(1, 0.0f);                                                        // starts it
  EXPECT_EQ(stepsPerFrame(6, 1.0f / 60), (std::vector<int>{0, 1, 1, 1, 1, 1}));  // 5 steps in 6 frames
  EXPECT_EQ(stepsPerFrame(2, 0.05f), (std::vector<int>{2, 3}));  // several steps in a long frame

  world.engine().SetTimeScale(0);
  EXPECT_EQ(stepsPerFrame(3, 1.0f / 60), (std::vector<int>{0, 0, 0}));
  world.engine().SetTimeScale(0.5f);
  EXPECT_EQ(stepsPerFrame(3, 0.04f), (std::vector<int>{1, 1, 1}));
}

TEST_F(EngineFrame, TimeScaleZeroFreezesGameTimeButNotFrames) {
  world.engine().SetScene("empty", {});
  Probe& p = AddProbe("p");
  world.Run(30);
  const double before = world.engine().time().time;
  world.engine().SetTimeScale(0);
  Take();
  world.Run(10);
  EXPECT_EQ(world.engine().time().time, before);
  EXPECT_EQ(world.engine().time().deltaTime, 0.0f);
  EXPECT_FLOAT_EQ(world.engine().time().unscaledDeltaTime, 1.0f / 60);
  const auto c = Take();
  EXPECT_EQ(std::count(c.begin(), c.end(), "p.Update"), 10);
  EXPECT_EQ(std::count(c.begin(), c.end(), "p.OnGUI"), 10);
  (void)p;
}

TEST_F(EngineFrame, DestroyedObjectsGoAtTheEndOfThePassAndGetNoFurtherCalls) {
  world.engine().SetScene("empty", {});
  AddProbe("a");
  Probe& b = AddProbe("b");
  AddProbe("b-child", &b.object());
  world.Run(1);
  Take();
  world.engine().Destroy(&b.object());  // outside a frame it goes at once
  EXPECT_EQ(Take(), (std::vector<std::string>{"b.OnDisable", "b-child.OnDisable", "b.OnDestroy",
                                              "b-child.OnDestroy"}));
  EXPECT_EQ(world.engine().FindObject("b"), nullptr);
  world.Run(1, 0.0f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnGUI"}));
}

// A reference to something destroyed would point at freed memory; it reads as empty instead,
// whether it named the object, something below it, or one of its behaviours.
TEST_F(EngineFrame, ReferencesToDestroyedObjectsBecomeEmpty) {
  world.engine().SetScene("empty", {});
  Probe& keeper = AddProbe("keeper");
  Probe& other = AddProbe("other");
  Probe& gone = AddProbe("gone");
  Probe& goneChild = AddProbe("gone-child", &gone.object());
  keeper.other = &goneChild;
  keeper.target = &gone.object();
  other.other = &keeper;
  other.target = &goneChild.object();
  world.engine().Destroy(&gone.object());
  EXPECT_EQ(keeper.other, nullptr);
  EXPECT_EQ(keeper.target, nullptr);
  EXPECT_EQ(other.target, nullptr);
  EXPECT_EQ(other.other, &keeper) << "references to what stays are kept";

  // Inside a frame the object goes at the end of the pass, and its references with it.
  SceneObject* later = world.engine().CreateObject("later");
  later->AddComponent<destroyAfter>()->destroyTime = 0;
  other.target = later;
  world.Run(1);
  EXPECT_EQ(world.engine().FindObject("later"), nullptr);
  EXPECT_EQ(other.target, nullptr);
}

TEST_F(EngineFrame, FindWithTagSkipsInactiveObjects) {
  world.engine().SetScene("empty", {});
  SceneObject* hidden = world.engine().CreateObject("hidden");
  hidden->SetTag("LevelManager");
  hidden->SetActive(false);
  SceneObject* shown = world.engine().CreateObject("shown");
  shown->SetTag("LevelManager");
  EXPECT_EQ(world.engine().FindWithTag("LevelManager"), shown);
  EXPECT_EQ(world.engine().FindWithTag("levelmanager"), nullptr);  // tags are exact
  shown->SetActive(false);
  EXPECT_EQ(world.engine().FindWithTag("LevelManager"), nullptr);
}

TEST_F(EngineFrame, InstantiateCopiesATemplateWithItsOwnReferences) {
  world.engine().SetScene("empty", {});
  Probe& outside = AddProbe("outside");
  Probe& root = AddProbe("template", nullptr, false);
  Probe& inner = AddProbe("inner", &root.object());
  root.other = &inner;     // inside the template: follows the copy
  inner.other = &outside;  // outside it: stays
  inner.target = &root.object();
  root.count = 7;
  Take();

  SceneObject* copy = world.engine().Instantiate(root.object(), Vec3(1, 2, 3), Quat(1, 0, 0, 0));
  EXPECT_EQ(copy->name(), "template(Clone)");
  EXPECT_TRUE(Take().empty()) << "an inactive template gives an inactive copy";
  copy->SetActive(true);
  auto* rootCopy = copy->GetComponent<Probe>();
  auto* innerCopy = copy->FindChild("inner")->GetComponent<Probe>();
  EXPECT_EQ(rootCopy->count, 7);
  EXPECT_EQ(rootCopy->other, innerCopy);
  EXPECT_EQ(innerCopy->other, &outside);
  EXPECT_EQ(innerCopy->target, copy);
  EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(Take(), (std::vector<std::string>{"template.Awake", "template.OnEnable", "inner.Awake",
                                              "inner.OnEnable"}));
  EXPECT_FALSE(root.object().activeSelf());
}

}  // namespace
}  // namespace haul::testing
