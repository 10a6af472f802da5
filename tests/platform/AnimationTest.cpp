// Key-framed clips: how a track is sampled, how a clip plays on game time, and how bad clip
// data is refused when the scene is read.
#include <gtest/gtest.h>

#include <string>

#include "haul/animation/Animation.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

// An arm on a pivot: "Rise" lifts it 1 m and turns it a quarter turn about z in 1 s.
constexpr const char* kArm = R"({"objects": [
  {"name": "Pivot", "position": [0, 1, 0], "children": [
    {"name": "Arm", "components": [{"type": "Animation", "clips": [
      {"name": "Rise", "interpolation": "linear",
       "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}],
       "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 90]}]},
      {"name": "Spin", "loop": true,
       "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 90]}]}]}]}]},
  {"name": "Beacon", "components": [{"type": "Animation", "playOnStart": "Spin", "clips": [
    {"name": "Spin", "loop": true,
     "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]}]}]}]}
]})";

// Both clips of the arm turn it about z alone, so this one angle describes its whole rotation.
float RollDegrees(const Transform& t) {
  return t.eulerAngles().z;
}

// Smooth eases each span by 3u² - 2u³, where u is the fraction of the span passed. At 0.5 s of 2
// s, u is 0.25 and the result 0.15625, so x is 4 * 0.15625 = 0.625 m. Times before the first key
// or after the last one give that key's value, as the cases at -1 s and 7 s show.
TEST(AnimationClipTest, LinearAndSmoothTracksAtKnownTimes) {
  struct Case {
    Interpolation interpolation;
    float time;
    float x;  // metres along the 0 -> 4 m track over 2 s
  };
  const Case cases[] = {
      {Interpolation::Linear, 0.5f, 1.0f},   {Interpolation::Smooth, 0.5f, 0.625f},
      {Interpolation::Linear, 1.0f, 2.0f},   {Interpolation::Smooth, 1.0f, 2.0f},
      {Interpolation::Smooth, 1.5f, 3.375f}, {Interpolation::Linear, -1.0f, 0.0f},
      {Interpolation::Smooth, 7.0f, 4.0f},
  };
  for (const Case& c : cases) {
    AnimationClip clip;
    clip.interpolation = c.interpolation;
    clip.position = {{0, Vec3(0)}, {2, Vec3(4, 0, 0)}};
    ASSERT_TRUE(clip.PositionAt(c.time).has_value());
    EXPECT_NEAR(clip.PositionAt(c.time)->x, c.x, 1e-5f)
        << (c.interpolation == Interpolation::Smooth ? "smooth" : "linear") << " at " << c.time;
    // A track without keys gives an empty result rather than a zero rotation, so a caller can tell
    // "no change" from "turn to zero".
    EXPECT_FALSE(clip.RotationAt(c.time).has_value()) << "no rotation keys: the rotation is left alone";
  }
  // Three keys: each span is eased on its own, so the middle key is passed through exactly.
  AnimationClip turn;
  turn.interpolation = Interpolation::Smooth;
  turn.rotation = {
      {0, EulerDegrees({0, 0, 0})}, {1, EulerDegrees({0, 0, 60})}, {3, EulerDegrees({0, 0, 120})}};
  // The length is the time of the last key, not the number of keys or spans.
  EXPECT_FLOAT_EQ(turn.length(), 3);
  EXPECT_NEAR(ToEulerDegrees(*turn.RotationAt(1)).z, 60, 1e-3f);
  // 1.5 s is a quarter of the way through the span from 1 s to 3 s, so the eased share is again
  // 0.15625 and the angle 60 + 60 * 0.15625 = 69.375 degrees.
  EXPECT_NEAR(ToEulerDegrees(*turn.RotationAt(1.5f)).z, 60 + 60 * 0.15625f, 1e-3f);
}

// Loads the arm scene and runs one frame before each test, so the components have started by the
// time a test calls Play.
class Playing : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a null
    // arm pointer.
    ASSERT_TRUE(w.LoadText(kArm)) << w.loader().lastError();
    arm = &w.Get<Animation>("Pivot/Arm");
    w.Run(1);
  }
  // Looked up by path at each call; the arm's pose is read from its transform, not from the clip.
  Transform& Arm() { return w.Object("Pivot/Arm").transform(); }
  TestWorld w;
  Animation* arm = nullptr;
};

TEST_F(Playing, AClipRunsOnGameTimeAndStopsAtItsEnd) {
  ASSERT_TRUE(arm->Play("Rise"));
  EXPECT_TRUE(arm->IsPlaying("Rise"));
  // 30 frames of 1/60 s make 0.5 s, the middle of the one-second clip: half a metre up and 45
  // degrees round.
  w.Run(30, 1.0f / 60);
  EXPECT_NEAR(Arm().localPosition.y, 0.5f, 1e-4f);
  EXPECT_NEAR(RollDegrees(Arm()), 45, 1e-2f);
  // The pivot stands at y = 1, so a local height of 0.5 m becomes 1.5 m in the world.
  EXPECT_NEAR(Arm().position().y, 1.5f, 1e-4f) << "the pose is local to the pivot";

  w.engine().SetTimeScale(0);
  // Two seconds of frames, twice the clip's length: a clip that ignored the time scale would have
  // finished.
  w.Run(120, 1.0f / 60);
  EXPECT_NEAR(Arm().localPosition.y, 0.5f, 1e-4f) << "paused: the clip stands still";
  // Paused by the time scale is not stopped: the clip still counts as playing and resumes when the
  // scale returns to 1.
  EXPECT_TRUE(arm->isPlaying());
  w.engine().SetTimeScale(1);

  // 59 frames of game time in all, 0.983 s, so the clip is just short of its end.
  w.Run(29, 1.0f / 60);
  EXPECT_TRUE(arm->isPlaying());
  // 64 frames in all. The few beyond the 60th leave room for rounding in the summed frame times,
  // so the end has certainly been passed.
  w.Run(5, 1.0f / 60);
  EXPECT_FALSE(arm->isPlaying()) << "past its end the clip has stopped";
  // The time is held at the clip's length, not at the 1.067 s that have passed.
  EXPECT_FLOAT_EQ(arm->time(), 1);
  EXPECT_FLOAT_EQ(Arm().localPosition.y, 1) << "at its last key, not beyond";
  EXPECT_NEAR(RollDegrees(Arm()), 90, 1e-3f);
  w.Run(60);
  EXPECT_FLOAT_EQ(Arm().localPosition.y, 1) << "and it stays there";
}

TEST_F(Playing, StopLeavesTheObjectWhereItIsAndPlayStartsAgainFromTheBeginning) {
  arm->Play("Rise");
  w.Run(15, 1.0f / 60);
  arm->Stop();
  EXPECT_FALSE(arm->isPlaying());
  w.Run(30, 1.0f / 60);
  // The arm stays at the height it had after 15 frames, 0.25 s into the clip; Stop does not put it
  // back to its first pose.
  EXPECT_NEAR(Arm().localPosition.y, 0.25f, 1e-4f);

  arm->Play("Rise");
  // No frame has run since Play, so Play itself must apply the first pose.
  EXPECT_FLOAT_EQ(Arm().localPosition.y, 0) << "in its first pose at once";

  // A failed Play returns false and logs the object's path with the name asked for, and the clip
  // that was running goes on.
  EXPECT_FALSE(arm->Play("Fall"));
  EXPECT_TRUE(w.log().Contains("Animation of \"Pivot/Arm\": no clip named \"Fall\""));
  EXPECT_TRUE(arm->IsPlaying("Rise")) << "an unknown name changes nothing";
}

TEST_F(Playing, ALoopingClipStartsAgainAtItsEnd) {
  arm->Play("Spin");
  w.Run(45, 1.0f / 60);  // 0.75 s: half a turn of the 0.5 s loop
  EXPECT_TRUE(arm->IsPlaying("Spin"));
  // Time wraps at the loop's length: 0.75 - 0.5 = 0.25 s. That is the middle of the span, where
  // linear and smooth easing agree, so the roll is 45 degrees either way.
  EXPECT_NEAR(arm->time(), 0.25f, 1e-4f);
  EXPECT_NEAR(RollDegrees(Arm()), 45, 1e-2f);
  EXPECT_TRUE(w.Get<Animation>("Beacon").IsPlaying("Spin")) << "played from the start of the scene";
}

// Holding needs both the engine drawing in software and the clip's owner asking for it. The time
// goes 0.1, 0.2, stays at 0.2 while held, then reaches 0.3, so the held frames are neither played
// nor caught up later.
TEST_F(Playing, OneThatAsksHoldsItsPoseWhileASoftwareRasteriserDraws) {
  arm->Play("Spin");  // a 0.5 s loop
  w.Run(6, 1.0f / 60);
  w.engine().SetDrawsInSoftware(true);
  w.Run(6, 1.0f / 60);
  EXPECT_NEAR(arm->time(), 0.2f, 1e-4f) << "not asked to hold: it plays on";
  arm->holdWhenDrawnInSoftware = true;
  const float roll = RollDegrees(Arm());
  w.Run(6, 1.0f / 60);
  EXPECT_NEAR(arm->time(), 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(RollDegrees(Arm()), roll);
  // Holding keeps the clip playing; only its time stands still.
  EXPECT_TRUE(arm->IsPlaying("Spin"));
  w.engine().SetDrawsInSoftware(false);
  w.Run(6, 1.0f / 60);
  EXPECT_NEAR(arm->time(), 0.3f, 1e-4f) << "drawn by a GPU: it goes on from where it held";
}

TEST(AnimationClipFile, BadClipDataIsRefusedWithItsReason) {
  struct Case {
    const char* what;
    const char* clips;
    const char* error;   // a part of the refusal
    bool byClip = true;  // false: the loader refuses the number itself, by line and column
  };
  // Each row spoils one thing in an otherwise plain clip list. The expected text names the clip,
  // track and key where it can, so whoever edits the scene can find the mistake.
  const Case cases[] = {
      {"unsorted keys",
       R"([{"name": "Up", "rotation": [{"time": 1, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 90]}]}])",
       "clip 0: clip \"Up\": rotation key 1: time 0.5 does not come after the key before it (1): keys go in "
       "rising time order"},
      {"two keys at one time",
       R"([{"name": "Up", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0, "value": [1, 0, 0]}]}])",
       "position key 1: time 0 does not come after the key before it (0)"},
      {"a value too large for a float",
       R"([{"name": "Up", "position": [{"time": 0, "value": [0, 1e39, 0]}]}])",
       "test.json: line 1, column 130: the number 1e39 is out of a float's range", false},
      {"a time too large for a float",
       R"([{"name": "Up", "position": [{"time": 1e39, "value": [0, 0, 0]}]}])",
       "test.json: line 1, column 114: the number 1e39 is out of a float's range", false},
      {"a key before the start", R"([{"name": "Up", "position": [{"time": -1, "value": [0, 0, 0]}]}])",
       "position key 0: time -1 is before the start of the clip"},
      {"unknown interpolation",
       R"([{"name": "Up", "interpolation": "cubic", "position": [{"time": 0, "value": [0, 0, 0]}]}])",
       "clip \"Up\": interpolation \"cubic\": expected \"linear\" or \"smooth\""},
      {"no name", R"([{"position": [{"time": 0, "value": [0, 0, 0]}]}])",
       "clip 0: an animation clip needs a name"},
      {"no keys", R"([{"name": "Up", "position": []}])", "clip \"Up\": no keys in either track"},
      {"a name twice",
       R"([{"name": "Up", "position": [{"time": 0, "value": [0, 0, 0]}]},
           {"name": "Up", "position": [{"time": 0, "value": [0, 0, 0]}]}])",
       "clip 1: a second clip named \"Up\""},
      {"a key without a value", R"([{"name": "Up", "position": [{"time": 0}]}])",
       "position key 0: a key needs a time and a value"},
      {"a misspelt member", R"([{"name": "Up", "positions": []}])", "unknown member \"positions\""},
  };
  for (const Case& c : cases) {
    // A new world for each case, so that the error read below cannot be left over from the case
    // before.
    TestWorld w;
    // The text before the clips is 75 characters on the same line, and the expected columns count
    // from its start. In the value case 1e39 is the 55th character of the clip list, hence column
    // 130. Changing this wrapper means changing those columns too.
    const std::string scene =
        std::string(R"({"objects": [{"name": "Arm", "components": [{"type": "Animation", "clips": )") +
        c.clips + "}]}]}";
    EXPECT_FALSE(w.LoadText(scene)) << c.what;
    const std::string& error = w.loader().lastError();
    if (c.byClip) {
      // Errors in a clip's meaning carry the path of the field in the scene. A number out of range
      // is refused with a line and column instead, so those rows skip this check.
      EXPECT_NE(error.find("/objects/0/components/0/clips: field \"clips\" of Animation: "),
                std::string::npos)
          << c.what << ": " << error;
    }
    // Matched as a part of the message, so a row may give only the end of it.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace haul::testing
