/*
 * Checks how queued input events become one snapshot per frame. Events pushed between two frames
 * wait until the next-frame call folds them into touches, mouse and key edges, eased axes, typed
 * text and screen size. Edges, deltas and text belong to a single frame, while held buttons,
 * resting fingers, pointer position and screen size carry over, so the order of frames within a
 * test matters. Fixture tests share one input object across their frames, and the table-driven
 * ones build a new object per case so that no state leaks between cases.
 */
#include "haul/input/InputState.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace haul {
namespace {

using E = InputEvent;
// The key axis tests rest on this step: an axis moves 0.3 in a 0.1 second frame, which is a rate
// of 3 per second.
constexpr float kDt = 0.1f;

class InputStateTest : public ::testing::Test {
 protected:
  // Pushes the events in the given order, then closes the frame. The input object outlives the
  // call, so a test's successive calls are successive frames, and an empty list means a frame in
  // which nothing happened.
  InputSnapshot Frame(std::initializer_list<InputEvent> events, float dt = kDt,
                      Platform platform = Platform::Android) {
    for (const auto& e : events) input.Push(e);
    return input.NextFrame(platform, dt);
  }
  static E Touch(int id, TouchPhase phase, float x, float y) { return E::TouchEvent(id, phase, {x, y}); }

  // Googletest builds a new fixture for each test, so every test starts with no fingers, keys or
  // pointer position.
  InputState input;
};

// The phases of one snapshot's touches, in order, with their ids.
std::vector<std::pair<int, TouchPhase>> Phases(const InputSnapshot& s) {
  // Snapshot order is kept rather than sorted, so comparing the result checks the order of the
  // fingers as well as their phases.
  std::vector<std::pair<int, TouchPhase>> out;
  for (const auto& t : s.touches) out.emplace_back(t.fingerId, t.phase);
  return out;
}

TEST_F(InputStateTest, TouchLivesThroughBeganStationaryMovedEndedThenGoes) {
  auto s = Frame({Touch(4, TouchPhase::Began, 100, 50)});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].fingerId, 4);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(s.touches[0].position, Vec2(100, 50));
  EXPECT_EQ(s.touches[0].deltaPosition, Vec2(0, 0));

  // With no event for finger 4 it is still listed, now resting at its last position.
  s = Frame({});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(s.touches[0].position, Vec2(100, 50));

  // Two moves fold into one touch. Its delta runs from where the last frame left the finger, (100,
  // 50), to the final (130, 45), giving (30, -5); the stop at (110, 40) leaves no trace.
  s = Frame({Touch(4, TouchPhase::Moved, 110, 40), Touch(4, TouchPhase::Moved, 130, 45)});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(s.touches[0].position, Vec2(130, 45));
  EXPECT_EQ(s.touches[0].deltaPosition, Vec2(30, -5));

  // The lift carries its own position, so it can add a last bit of movement: 131 - 130 = 1 across
  // and nothing down.
  s = Frame({Touch(4, TouchPhase::Ended, 131, 45)});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
  EXPECT_EQ(s.touches[0].deltaPosition, Vec2(1, 0));

  // An ended touch is listed for one frame and is then forgotten.
  EXPECT_TRUE(Frame({}).touches.empty());
}

TEST_F(InputStateTest, TapWithinOneFrameIsSeenAsBeganThenEnded) {
  // Folding the lift into this frame would hide the tap's start from code that looks for Began, so
  // the Ended event is held back while the move joins the Began.
  auto s = Frame({Touch(1, TouchPhase::Began, 10, 10), Touch(1, TouchPhase::Moved, 12, 10),
                  Touch(1, TouchPhase::Ended, 12, 11)});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(s.touches[0].position, Vec2(12, 10));  // the move lands in the Began frame

  // Nothing is pushed here: the Ended comes from the event held back by the previous frame.
  s = Frame({});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
  EXPECT_EQ(s.touches[0].position, Vec2(12, 11));

  EXPECT_TRUE(Frame({}).touches.empty());
}

TEST_F(InputStateTest, TwoTapsOfOneFingerInOneFrameEachGetTheirFrames) {
  // Later events of a held-back finger wait behind it, so their order survives.
  std::vector<std::vector<std::pair<int, TouchPhase>>> seen;
  // Four phase changes of one finger arrive at once and come out one per frame, in the order they
  // were pushed.
  seen.push_back(Phases(Frame({Touch(3, TouchPhase::Began, 1, 1), Touch(3, TouchPhase::Canceled, 1, 1),
                               Touch(3, TouchPhase::Began, 5, 5), Touch(3, TouchPhase::Ended, 5, 5)})));
  // Four empty frames follow: three drain the waiting Canceled, Began and Ended, and the fourth
  // shows that nothing is left over.
  for (int i = 0; i < 4; ++i) seen.push_back(Phases(Frame({})));
  using P = TouchPhase;
  const std::vector<std::vector<std::pair<int, TouchPhase>>> expected = {
      {{3, P::Began}}, {{3, P::Canceled}}, {{3, P::Began}}, {{3, P::Ended}}, {}};
  EXPECT_EQ(seen, expected);
}

TEST_F(InputStateTest, TwoFingersKeepTheOrderTheyBeganIn) {
  using P = TouchPhase;
  EXPECT_EQ(Phases(Frame({Touch(9, P::Began, 0, 0)})), (std::vector<std::pair<int, P>>{{9, P::Began}}));
  // Finger -2 is pushed before the move of finger 9, yet 9 is listed first, because the order
  // follows when fingers began and not when events came. The negative id is an ordinary one.
  EXPECT_EQ(Phases(Frame({Touch(-2, P::Began, 5, 5), Touch(9, P::Moved, 1, 0)})),
            (std::vector<std::pair<int, P>>{{9, P::Moved}, {-2, P::Began}}));
  // A lifted finger keeps its place during its last frame, so finger -2 moves to the front one
  // frame later.
  EXPECT_EQ(Phases(Frame({Touch(9, P::Ended, 1, 0)})),
            (std::vector<std::pair<int, P>>{{9, P::Ended}, {-2, P::Stationary}}));
  // Finger 9 comes back: it is now the later of the two.
  EXPECT_EQ(Phases(Frame({Touch(9, P::Began, 2, 2)})),
            (std::vector<std::pair<int, P>>{{-2, P::Stationary}, {9, P::Began}}));
}

TEST_F(InputStateTest, MovesAndEndsOfUnknownFingersAreIgnored) {
  // Neither finger ever began, so there is no touch to update. Making one up here would give a
  // touch without a Began phase.
  auto s = Frame({Touch(5, TouchPhase::Moved, 1, 1), Touch(6, TouchPhase::Ended, 1, 1)});
  EXPECT_TRUE(s.touches.empty());
  EXPECT_TRUE(Frame({}).touches.empty());
}

TEST_F(InputStateTest, MoveThenLiftInOneFrameEndsWhereItLifted) {
  Frame({Touch(1, TouchPhase::Began, 0, 0)});
  // The finger began in an earlier frame, so its move and lift can share this one. The Ended phase
  // wins and the delta covers both steps, from 0 to 8.
  const auto s = Frame({Touch(1, TouchPhase::Moved, 5, 0), Touch(1, TouchPhase::Ended, 8, 0)});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
  EXPECT_EQ(s.touches[0].deltaPosition, Vec2(8, 0));
  EXPECT_TRUE(Frame({}).touches.empty());
}

TEST_F(InputStateTest, LeftButtonDownHeldUp) {
  auto s = Frame({E::MouseButtonEvent({10, 20}, true)});
  EXPECT_TRUE(s.mouseDown && s.mouseHeld);
  EXPECT_FALSE(s.mouseUp);
  EXPECT_EQ(s.mousePosition, Vec2(10, 20));

  // The down edge lasts one frame, while held stays set until a release arrives.
  s = Frame({});
  EXPECT_TRUE(s.mouseHeld);
  EXPECT_FALSE(s.mouseDown || s.mouseUp);

  s = Frame({E::MouseButtonEvent({10, 20}, false)});
  EXPECT_TRUE(s.mouseUp);
  EXPECT_FALSE(s.mouseHeld || s.mouseDown);

  // A click between two frames shows both edges in one frame.
  s = Frame({E::MouseButtonEvent({1, 1}, true), E::MouseButtonEvent({1, 1}, false)});
  // Both edges are reported together and held shows the state at the end of the frame, so code
  // reading held alone would miss this click.
  EXPECT_TRUE(s.mouseDown && s.mouseUp);
  EXPECT_FALSE(s.mouseHeld);
}

TEST_F(InputStateTest, RightButtonOnlyTouchesItsOwnFlag) {
  // The right button has a held flag and leaves the left button's flags alone, but its event still
  // moves the shared pointer position.
  auto s = Frame({E::MouseButtonEvent({3, 4}, true, E::Button::Right)});
  EXPECT_TRUE(s.rightMouseHeld);
  EXPECT_FALSE(s.mouseHeld || s.mouseDown);
  EXPECT_EQ(s.mousePosition, Vec2(3, 4));
  EXPECT_FALSE(Frame({E::MouseButtonEvent({3, 4}, false, E::Button::Right)}).rightMouseHeld);
}

TEST_F(InputStateTest, MouseDeltaFeedsTheMouseAxesAndTheFirstPositionIsNoJump) {
  // The first position has no earlier one to measure from. Taking the delta from (0, 0) would give
  // a jump of (600, 300).
  auto s = Frame({E::MouseMoveEvent({600, 300})});
  EXPECT_EQ(s.mouseDelta, Vec2(0, 0));
  // The delta spans the frame's last position and the previous frame's: (620, 295) - (600, 300) =
  // (20, -5). The axes read a tenth of that, 2.0 and -0.5.
  s = Frame({E::MouseMoveEvent({610, 300}), E::MouseMoveEvent({620, 295})});
  EXPECT_EQ(s.mouseDelta, Vec2(20, -5));
  EXPECT_FLOAT_EQ(s.Axis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(s.Axis("Mouse Y"), -0.5f);
  s = Frame({}, 0);  // a paused frame still reads the pointer
  EXPECT_EQ(s.mouseDelta, Vec2(0, 0));
  EXPECT_EQ(s.Axis("Mouse X"), 0);
}

TEST_F(InputStateTest, KeysHeldAndWentDown) {
  auto s = Frame({E::KeyEvent(Key::W, true)});
  EXPECT_TRUE(s.KeyHeld(Key::W) && s.KeyDown(Key::W));
  s = Frame({E::KeyEvent(Key::W, true)});  // auto-repeat is not a new press
  EXPECT_TRUE(s.KeyHeld(Key::W));
  EXPECT_FALSE(s.KeyDown(Key::W));
  // Escape goes down and up within one frame: the press is still reported as an edge although the
  // key is no longer held at the end.
  s = Frame({E::KeyEvent(Key::W, false), E::KeyEvent(Key::Escape, true), E::KeyEvent(Key::Escape, false)});
  EXPECT_FALSE(s.KeyHeld(Key::W));
  EXPECT_TRUE(s.KeyDown(Key::Escape));
  EXPECT_FALSE(s.KeyHeld(Key::Escape));
  EXPECT_FALSE(Frame({}).KeyDown(Key::Escape));
}

TEST_F(InputStateTest, TextScreenAndPlatform) {
  // Text pieces of one frame are joined in the order they came, non-ASCII bytes included.
  auto s = Frame({E::TextEvent("Baba "), E::TextEvent("Yorgun ü"), E::ScreenEvent(800, 480)});
  EXPECT_EQ(s.typedText, "Baba Yorgun ü");
  EXPECT_EQ(s.screenWidth, 800);
  EXPECT_EQ(s.platform, Platform::Android);
  // Typed text is used up by the frame that reported it, while the screen size stays until another
  // screen event. The platform is whatever the caller passes for that frame.
  s = input.NextFrame(Platform::Editor, kDt);
  EXPECT_EQ(s.typedText, "");
  EXPECT_EQ(s.screenHeight, 480);
  EXPECT_EQ(s.platform, Platform::Editor);

  EXPECT_EQ(InputState().NextFrame(Platform::Desktop, kDt).screenWidth, 1280);
  const auto sized = InputState(1920, 1080).NextFrame(Platform::Desktop, kDt);
  EXPECT_EQ(sized.screenWidth, 1920);
  EXPECT_EQ(sized.screenHeight, 1080);
}

TEST_F(InputStateTest, KeyAxesEaseSnapAndReturn) {
  // Runs on the desktop platform because the key axes read 0 on a phone. The calls below form one
  // continuous run, so each expected value depends on the one before it.
  auto v = [&](std::initializer_list<InputEvent> events, float dt = kDt) {
    return Frame(events, dt, Platform::Desktop).vertical;
  };
  EXPECT_NEAR(v({E::KeyEvent(Key::W, true)}), 0.3f, 1e-5f);
  EXPECT_NEAR(v({}), 0.6f, 1e-5f);
  EXPECT_NEAR(v({}, 0), 0.6f, 1e-5f);  // frozen while paused
  EXPECT_NEAR(v({}), 0.9f, 1e-5f);
  // Another 0.3 would make 1.2, so the axis stops at 1, and a further frame leaves it there.
  EXPECT_FLOAT_EQ(v({}), 1.0f);
  EXPECT_FLOAT_EQ(v({}), 1.0f);
  // The other way: straight to the centre, then on from there.
  EXPECT_NEAR(v({E::KeyEvent(Key::W, false), E::KeyEvent(Key::Down, true)}), -0.3f, 1e-5f);
  // With no key held the axis heads for 0 at the usual rate: -0.3 + 0.3 = 0.
  EXPECT_NEAR(v({E::KeyEvent(Key::Down, false)}), 0.0f, 1e-5f);
  EXPECT_NEAR(v({E::KeyEvent(Key::S, true)}), -0.3f, 1e-5f);
  // Letting go eases back at the same rate, without a snap.
  EXPECT_NEAR(v({E::KeyEvent(Key::S, false)}, 0.05f), -0.15f, 1e-5f);
  // From -0.15 a full step of 0.3 would overshoot to 0.15, so the return has to stop at 0.
  EXPECT_FLOAT_EQ(v({}), 0.0f);
}

TEST_F(InputStateTest, EachKeyDrivesItsAxis) {
  struct Case {
    Key key;
    float vertical, horizontal;
  };
  // Two keys drive each direction, with up and right positive. Space stands for a key that drives
  // neither axis.
  for (const Case c : {Case{Key::W, 0.3f, 0}, Case{Key::Up, 0.3f, 0}, Case{Key::S, -0.3f, 0},
                       Case{Key::Down, -0.3f, 0}, Case{Key::D, 0, 0.3f}, Case{Key::Right, 0, 0.3f},
                       Case{Key::A, 0, -0.3f}, Case{Key::Left, 0, -0.3f}, Case{Key::Space, 0, 0}}) {
    // A new object per key keeps an earlier key, still held or easing, out of this result.
    InputState fresh;
    fresh.Push(E::KeyEvent(c.key, true));
    const auto s = fresh.NextFrame(Platform::Desktop, kDt);
    EXPECT_NEAR(s.Axis("Vertical"), c.vertical, 1e-5f) << KeyName(c.key);
    EXPECT_NEAR(s.Axis("Horizontal"), c.horizontal, 1e-5f) << KeyName(c.key);
  }
  // Both ways at once cancel out.
  Frame({E::KeyEvent(Key::D, true)}, kDt, Platform::Desktop);
  // D alone had brought the axis to 0.3. With A held too the target is 0, and one step of 0.3 gets
  // there.
  EXPECT_NEAR(Frame({E::KeyEvent(Key::A, true)}, kDt, Platform::Desktop).horizontal, 0.0f, 1e-5f);
  // A name that matches no axis here reads as 0 and does not fail.
  EXPECT_EQ(Frame({}, kDt, Platform::Desktop).Axis("Jump"), 0);
}

TEST_F(InputStateTest, KeyAxesStayAtRestOnAPhone) {
  // A phone has no keys; whatever a script sends, the axes read 0 there, and on a desktop the
  // same keys still move them.
  for (const Platform phone : {Platform::Android, Platform::IPhone}) {
    InputState fresh;
    fresh.Push(E::KeyEvent(Key::W, true));
    fresh.Push(E::KeyEvent(Key::D, true));
    for (int frame = 0; frame < 5; ++frame) {
      const auto s = fresh.NextFrame(phone, kDt);
      EXPECT_EQ(s.Axis("Vertical"), 0) << PlatformName(phone);
      EXPECT_EQ(s.Axis("Horizontal"), 0) << PlatformName(phone);
      EXPECT_TRUE(s.KeyHeld(Key::W)) << "the keys themselves still arrive (Escape is the back key)";
    }
    // The first desktop frame gives the full 1.0 and not the 0.3 of a new press: the held key went
    // on easing through the five phone frames, which merely reported 0.
    EXPECT_FLOAT_EQ(fresh.NextFrame(Platform::Desktop, kDt).vertical, 1.0f);
  }
}

TEST(InputNamesTest, KeyAndPlatformNamesGoBothWays) {
  // Walks the enum by number, which needs key values that run from 0 without gaps. A key with a
  // missing name, or one shared with another key, would fail the round trip.
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const auto key = static_cast<Key>(i);
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << i;
  }
  EXPECT_EQ(KeyName(Key::LeftShift), "LeftShift");
  EXPECT_EQ(KeyFromName("Q"), Key::Q);
  // Lookup is case-sensitive, and an unknown name gives an empty result, not some default key.
  EXPECT_FALSE(KeyFromName("q"));
  EXPECT_FALSE(KeyFromName("Enter"));
  for (const auto p : {Platform::Android, Platform::IPhone, Platform::Desktop, Platform::Editor})
    EXPECT_EQ(PlatformFromName(PlatformName(p)), p);
  EXPECT_EQ(PlatformName(Platform::IPhone), "iphone");
  EXPECT_FALSE(PlatformFromName("windows"));
}

TEST(InputStateMouse, TheMouseIsAlsoFingerZeroOnDesktopOnlyAFingerOnAPhoneAndAMouseOtherwise) {
  // What each mode should produce from the same mouse events: the mouse fields, finger 0, or both.
  struct Case {
    MouseAsFinger mode;
    bool mouse;   // the snapshot's mouse fields follow the button
    bool finger;  // finger 0 follows it
  };
  for (const Case& c : {Case{MouseAsFinger::Also, true, true}, Case{MouseAsFinger::Only, false, true},
                        Case{MouseAsFinger::No, true, false}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    InputState input(1280, 720, c.mode);
    const auto frame = [&](std::initializer_list<InputEvent> events) {
      for (const auto& e : events) input.Push(e);
      return input.NextFrame(Platform::Desktop, kDt);
    };
    // Gives phase and position of finger 0, or nothing when it is absent, so one comparison covers
    // the mode without a finger too.
    const auto finger = [&](const InputSnapshot& s) -> std::optional<std::pair<TouchPhase, Vec2>> {
      for (const auto& t : s.touches)
        if (t.fingerId == 0) return std::pair(t.phase, t.position);
      return std::nullopt;
    };
    // Finger 0 as it should be, when the mode makes one.
    const auto want = [&](TouchPhase phase, Vec2 at) -> std::optional<std::pair<TouchPhase, Vec2>> {
      if (!c.finger) return std::nullopt;
      return std::pair(phase, at);
    };

    auto s = frame({E::MouseButtonEvent({10, 20}, true)});
    EXPECT_EQ(s.mouseDown, c.mouse);
    // When the mouse is only a finger, the snapshot's pointer stays at (0, 0), so one press cannot
    // be acted on twice.
    EXPECT_EQ(s.mousePosition, c.mouse ? Vec2(10, 20) : Vec2(0, 0));
    EXPECT_EQ(finger(s), want(TouchPhase::Began, Vec2(10, 20)));
    s = frame({E::MouseMoveEvent({30, 20})});
    EXPECT_EQ(finger(s), want(TouchPhase::Moved, Vec2(30, 20)));
    s = frame({});
    EXPECT_EQ(finger(s), want(TouchPhase::Stationary, Vec2(30, 20)));
    s = frame({E::MouseButtonEvent({30, 20}, false)});
    EXPECT_EQ(s.mouseUp, c.mouse);
    EXPECT_EQ(finger(s), want(TouchPhase::Ended, Vec2(30, 20)));
    // Holds in all three modes: the finger that ended last frame is gone, and a move without the
    // button starts no new one.
    EXPECT_TRUE(frame({E::MouseMoveEvent({40, 20})}).touches.empty()) << "no finger while the button is up";

    // A click between two frames is seen as a tap, as a real finger's would be.
    s = frame({E::MouseButtonEvent({5, 5}, true), E::MouseButtonEvent({5, 5}, false)});
    EXPECT_EQ(finger(s), want(TouchPhase::Began, Vec2(5, 5)));
    EXPECT_EQ(finger(frame({})), want(TouchPhase::Ended, Vec2(5, 5)));

    // The window losing focus takes the finger; the button's later release lifts nothing.
    frame({E::MouseButtonEvent({7, 7}, true)});
    // The cancel arrives as a touch event for id 0, the mouse's own finger. In the mode without a
    // finger it names an unknown touch and is ignored.
    s = frame({E::TouchEvent(0, TouchPhase::Canceled, {7, 7})});
    EXPECT_EQ(finger(s), want(TouchPhase::Canceled, Vec2(7, 7)));
    // The finger is already gone, so this release must not produce an Ended after the Canceled.
    s = frame({E::MouseButtonEvent({7, 7}, false)});
    EXPECT_EQ(finger(s), std::nullopt);
    s = frame({E::MouseButtonEvent({8, 8}, true)});
    EXPECT_EQ(finger(s), want(TouchPhase::Began, Vec2(8, 8))) << "and the next press is a new touch";
  }
}

TEST(InputStateFlood, FingersPastTwentyAreDroppedAndCounted) {
  InputState input;
  // All begins land before a single frame is taken. The first 20 become touches and the other
  // 99980 are dropped and counted.
  for (int id = 1; id <= 100000; ++id) input.Push(E::TouchEvent(id, TouchPhase::Began, {1, 1}));
  for (int id = 1; id <= 100000; ++id) input.Push(E::TouchEvent(id, TouchPhase::Ended, {1, 1}));
  InputSnapshot s = input.NextFrame(Platform::Android, kDt);
  ASSERT_EQ(s.touches.size(), InputState::kMaxFingers);
  EXPECT_EQ(s.touches.front().fingerId, 1) << "the first fingers are kept";
  EXPECT_EQ(s.touches.back().fingerId, 20);
  // The kept fingers' ends wait for the next frame, up to four times the fingers; the
  // dropped fingers' ends belong to no finger.
  EXPECT_EQ(input.TakeDroppedTouches(), 100000u - InputState::kMaxFingers);
  // Taking the count also resets it, so the later check starts from 0.
  EXPECT_EQ(input.TakeDroppedTouches(), 0u) << "counted once";
  s = input.NextFrame(Platform::Android, kDt);
  ASSERT_EQ(s.touches.size(), InputState::kMaxFingers);
  EXPECT_EQ(s.touches.front().phase, TouchPhase::Ended);
  // The ends that waited one frame have been delivered, so no finger stays stuck after the flood.
  EXPECT_TRUE(input.NextFrame(Platform::Android, kDt).touches.empty());

  // One finger hammered with more events than a frame can hold.
  input.Push(E::TouchEvent(1, TouchPhase::Began, {1, 1}));
  for (int i = 0; i < 1000; ++i) input.Push(E::TouchEvent(1, TouchPhase::Ended, {1, 1}));
  input.NextFrame(Platform::Android, kDt);
  // The waiting queue holds 20 * 4 = 80 events, so 1000 - 80 = 920 of the ends are dropped.
  EXPECT_EQ(input.TakeDroppedTouches(), 1000u - InputState::kMaxFingers * 4);
}

}  // namespace
}  // namespace haul
