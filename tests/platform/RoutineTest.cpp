// Timed routines and timed repeats: game time, pauses, and how they end.
#include <gtest/gtest.h>

#include "fixtures/Probe.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

// Counts live coroutine frames, so a test can see that an ended routine was really freed.
struct Alive {
  // Static, so it carries over from one test to the next; SetUp puts it back to 0 before exact
  // counts are compared.
  static int count;
  Alive() { ++count; }
  ~Alive() { --count; }
  // A copy would skip ++count and still run --count, which would leave the number too low.
  Alive(const Alive&) = delete;
  Alive& operator=(const Alive&) = delete;
};
int Alive::count = 0;

// Something that finishes when the test says so, with a result to hand over.
class Flag : public Completion {
 public:
  bool IsDone() const override { return done; }
  bool done = false;
};
struct FlagWait {
  std::shared_ptr<Flag> flag;
  // Shares ownership with the test's own pointer, so use_count() can tell whether a routine still
  // holds the flag.
  std::shared_ptr<const Completion> completion() const { return flag; }
  int result() const { return 42; }
};

class Owner : public BehaviourOf<Owner> {
 public:
  std::vector<std::string> log;
  static void Fields(FieldTable<Owner>&) {}

  Routine Waits(float seconds) {
    // Lives in the coroutine frame: counted once the body starts, and uncounted when the body ends
    // or the suspended frame is destroyed.
    Alive alive;
    log.push_back("begin@" + Now());
    co_await WaitForSeconds{seconds};
    log.push_back("end@" + Now());
  }
  Routine Frames(int n) {
    Alive alive;
    for (int i = 0; i < n; ++i) {
      log.push_back("frame " + std::to_string(engine().time().frameCount));
      co_await NextFrame{};
    }
  }
  Routine Awaits(FlagWait wait) {
    Alive alive;
    const int value = co_await wait;
    log.push_back("got " + std::to_string(value) + "@" + Now());
  }
  // A frame number, not a time in seconds: "end@61" was logged in frame 61.
  std::string Now() const { return std::to_string(engine().time().frameCount); }
};

class Routines : public ::testing::Test {
 protected:
  // RoutinesEndWithTheirObject also calls this by hand for each case, so it must work on a world
  // that has already run, replacing the scene, object and owner.
  void SetUp() override {
    Alive::count = 0;
    world.engine().SetScene("empty", {});
    object = world.engine().CreateObject("owner");
    owner = object->AddComponent<Owner>();
    world.Run(1);  // frame 1: started
  }
  TestWorld world;
  SceneObject* object = nullptr;
  Owner* owner = nullptr;
};

TEST_F(Routines, FirstStepRunsAtOnceThenResumesWhenTheWaitIsOver) {
  owner->StartCoroutine(owner->Waits(1.0f));
  // No frame has run since StartCoroutine, so the body up to its first co_await ran inside that
  // call.
  EXPECT_EQ(owner->log, (std::vector<std::string>{"begin@1"}));
  world.Run(59);  // to frame 60: 59/60 s after the start
  EXPECT_EQ(owner->log.size(), 1u);
  world.Run(1);  // frame 61: 1 s has passed
  EXPECT_EQ(owner->log, (std::vector<std::string>{"begin@1", "end@61"}));
  EXPECT_EQ(Alive::count, 0);
}

TEST_F(Routines, WaitsStandStillWhilePausedButFrameWaitsGoOn) {
  owner->StartCoroutine(owner->Waits(0.5f));
  owner->StartCoroutine(owner->Frames(3));
  world.Run(10);
  world.engine().SetTimeScale(0);
  world.Run(600);  // ten real seconds of pause
  EXPECT_EQ(owner->log, (std::vector<std::string>{"begin@1", "frame 1", "frame 2", "frame 3"}));
  world.engine().SetTimeScale(1);
  world.Run(20);  // 0.5 s in all: 10 frames before the pause, 20 after
  // Started in frame 1: 1 + 10 + 600 paused + 20 = frame 631. Only 30 of those frames, half a
  // second, count towards the wait.
  EXPECT_EQ(owner->log.back(), "end@631");
}

TEST_F(Routines, ACompletionIsAwaitedWhateverTheTimeScaleAndNotAtAllWhenDone) {
  // Awaits takes its FlagWait by value, so the coroutine frame holds a second reference until it
  // is freed.
  FlagWait wait{std::make_shared<Flag>()};
  world.engine().SetTimeScale(0);
  owner->StartCoroutine(owner->Awaits(wait));
  world.Run(3);
  EXPECT_TRUE(owner->log.empty());
  wait.flag->done = true;
  world.Run(1);  // frame 5, paused: the wait is not on game time
  EXPECT_EQ(owner->log, (std::vector<std::string>{"got 42@5"}));
  EXPECT_EQ(Alive::count, 0);
  EXPECT_EQ(wait.flag.use_count(), 1) << "the ended routine let go of what it waited for";
  // Already done: the co_await goes straight on, inside StartCoroutine.
  owner->StartCoroutine(owner->Awaits(wait));
  EXPECT_EQ(owner->log.back(), "got 42@5");
  EXPECT_EQ(owner->log.size(), 2u);
}

TEST_F(Routines, RoutinesEndWithTheirObject) {
  struct Case {
    const char* what;
    std::function<void(TestWorld&, SceneObject*)> end;
  };
  const Case cases[] = {
      {"deactivation", [](TestWorld&, SceneObject* o) { o->SetActive(false); }},
      {"destruction", [](TestWorld& w, SceneObject* o) { w.engine().Destroy(o); }},
      {"scene change", [](TestWorld& w, SceneObject*) { w.engine().SetScene("other", {}); }},
  };
  for (const auto& c : cases) {
    // The case before left its object inactive or gone, so the next one needs a new object and
    // owner.
    SetUp();
    owner->StartCoroutine(owner->Waits(0.5f));
    owner->StartCoroutine(owner->Frames(100));
    EXPECT_EQ(Alive::count, 2) << c.what;
    c.end(world, object);
    // Checked with no frame in between: the coroutine frames must be freed inside the ending call
    // itself.
    EXPECT_EQ(Alive::count, 0) << c.what << ": the coroutine frames were freed";
    if (std::string(c.what) == "deactivation") {
      object->SetActive(true);
      const auto seen = owner->log.size();
      // Long enough for both old routines to show themselves: the wait needed 30 frames, and
      // Frames would log in each one.
      world.Run(60);
      EXPECT_EQ(owner->log.size(), seen) << "a reactivated object does not resume its old routines";
    }
    EXPECT_EQ(world.engine().scheduler().routineCount(), 0u) << c.what;
  }
}

TEST_F(Routines, DisabledBehaviourHoldsItsRoutineUntilEnabled) {
  owner->StartCoroutine(owner->Frames(5));
  owner->SetEnabled(false);
  world.Run(5);
  EXPECT_EQ(owner->log.size(), 1u);
  owner->SetEnabled(true);
  world.Run(2);
  // One entry from the start plus one for each of the two enabled frames. The five frames spent
  // disabled are not caught up.
  EXPECT_EQ(owner->log.size(), 3u);
}

TEST_F(Routines, RepeatsRunOnGameTimeAndCanBeCancelled) {
  std::vector<std::int64_t> calls;
  owner->InvokeRepeating("Clock", 1, 1, [&] { calls.push_back(world.engine().time().frameCount); });
  EXPECT_TRUE(owner->IsInvoking("Clock"));
  world.Run(120);  // to frame 121: 2 s after the start
  EXPECT_EQ(calls, (std::vector<std::int64_t>{61, 121}));
  world.engine().SetTimeScale(0);
  world.Run(300);
  EXPECT_EQ(calls.size(), 2u) << "no call while paused";
  world.engine().SetTimeScale(1);
  world.Run(60);
  // The pause ends in frame 421, and 60 frames of game time later is 481, one second of game time
  // after the call in frame 121.
  EXPECT_EQ(calls.back(), 481);
  owner->CancelInvoke("Clock");
  EXPECT_FALSE(owner->IsInvoking("Clock"));
  world.Run(120);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Routines, RepeatCallsAreSkippedWhileDisabledAndDroppedOnDeactivation) {
  int calls = 0;
  owner->InvokeRepeating("Tick", 0.5f, 0.5f, [&] { ++calls; });
  owner->SetEnabled(false);
  world.Run(60);
  // The calls due at 0.5 s and 1 s are dropped, not saved up: after 30 more frames the count is 1,
  // not 3.
  EXPECT_EQ(calls, 0);
  owner->SetEnabled(true);
  world.Run(30);
  EXPECT_EQ(calls, 1);
  // Off and on again with no frame in between is enough to lose the repeat.
  object->SetActive(false);
  object->SetActive(true);
  world.Run(120);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(owner->IsInvoking("Tick"));
}

TEST_F(Routines, ARoutineMayDeactivateItsOwnObject) {
  struct SelfStop : BehaviourOf<SelfStop> {
    static void Fields(FieldTable<SelfStop>&) {}
    Routine Run() {
      Alive alive;
      co_await NextFrame{};
      object().SetActive(false);  // ends this very routine while it runs
      // A coroutine may only be destroyed while suspended, so its frame has to outlive
      // SetActive(false) until this point, and must then be freed without being resumed.
      co_await NextFrame{};
      ADD_FAILURE() << "resumed after its object went inactive";
    }
  };
  auto* s = object->AddComponent<SelfStop>();
  s->StartCoroutine(s->Run());
  world.Run(3);
  EXPECT_EQ(Alive::count, 0);
  EXPECT_FALSE(object->activeSelf());
}

}  // namespace
}  // namespace haul::testing
