// The immediate-mode GUI: when buttons act, which control a press belongs to, text fields with
// Turkish letters, the matrix in hit tests, and what each draw command records.
#include "haul/gui/Gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace haul {
namespace {

constexpr int kW = 800;
constexpr int kH = 600;

// Points in GUI pixels (top left, y down); snapshots want them from the bottom left.
Vec2 FromBottom(Vec2 gui, int height = kH) {
  // With the default height, the GUI point (150, 125) becomes (150, 475). A test with another
  // screen height must pass it, or its points land in the wrong place.
  return Vec2(gui.x, static_cast<float>(height) - gui.y);
}

// What the mouse button does within one frame. Click and UpThenDown both set the down and up
// flags; they differ only in whether the button is still held afterwards, which is how the GUI can
// tell a finished click from a release followed by a new press.
enum class M { Down, Held, Up, Click, UpThenDown, Move };

InputSnapshot Mouse(Vec2 at, M what) {
  InputSnapshot s;
  s.screenWidth = kW;
  s.screenHeight = kH;
  s.mousePosition = FromBottom(at);
  s.mouseDown = what == M::Down || what == M::Click || what == M::UpThenDown;
  s.mouseUp = what == M::Up || what == M::Click || what == M::UpThenDown;
  s.mouseHeld = what == M::Down || what == M::Held || what == M::UpThenDown;
  return s;
}

// A frame with a single touch and the mouse fields left at their defaults, so whatever happens in
// it comes from the touch.
InputSnapshot Finger(Vec2 at, TouchPhase phase) {
  InputSnapshot s;
  s.screenWidth = kW;
  s.screenHeight = kH;
  s.touches.push_back(Touch{0, FromBottom(at), Vec2(0, 0), phase});
  return s;
}

// A frame of keyboard input. The mouse rests at (-1, -1), outside every control and with no button
// down, so typing never moves the focus by accident.
InputSnapshot Keys(std::string typed, std::initializer_list<Key> down = {}) {
  InputSnapshot s = Mouse({-1, -1}, M::Move);
  s.typedText = std::move(typed);
  for (Key k : down) s.keysDown[static_cast<std::size_t>(k)] = true;
  return s;
}

// One whole GUI pass. Controls answer while `draw` runs, and the tests read the draw list after
// EndPass; it holds that pass's commands until the next pass begins.
void Pass(Gui& gui, const InputSnapshot& input, const std::function<void()>& draw) {
  gui.BeginPass(input);
  draw();
  gui.EndPass();
}

// A overlaps B where x is in [250, 300); A is drawn first.
constexpr Rect kA{100, 100, 200, 50};
constexpr Rect kB{250, 100, 200, 50};
// The x values pick the target: 150 lies only in A, 275 in the shared strip, and 400 only in B,
// which ends at 450. kOutside misses both because its y of 400 is far below them.
constexpr Vec2 kInA{150, 125};
constexpr Vec2 kInBoth{275, 125};
constexpr Vec2 kInB{400, 125};
constexpr Vec2 kOutside{600, 400};

// Runs the frames with buttons A and B and spells out which acted in each frame.
std::string ClicksOf(const std::vector<InputSnapshot>& frames, bool drawAInLastFrame = true) {
  // One Gui serves all the frames, since the button that claimed a press has to be remembered from
  // the press to its release.
  Gui gui;
  std::string out;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    char clicked = '-';
    Pass(gui, frames[i], [&] {
      // With the flag false, A is left out of the last frame only: of two frames, i = 0 still
      // draws it and i = 1 does not.
      const bool drawA = drawAInLastFrame || i + 1 < frames.size();
      if (drawA && gui.Button(kA, "A")) clicked = 'A';
      // A plus sign means both buttons acted in the same frame. No case expects it, so a press
      // that reaches two overlapping buttons fails the comparison.
      if (gui.Button(kB, "B")) clicked = clicked == '-' ? 'B' : '+';
    });
    out += clicked;
  }
  return out;
}

TEST(Gui, AButtonActsWhenAPressThatBeganOnItIsReleasedOnIt) {
  using enum M;
  using P = TouchPhase;
  struct Case {
    const char* what;
    std::vector<InputSnapshot> frames;
    std::string clicks;
  };
  // `clicks` has one character per frame. In the up-then-down case, frame 1 gives A the press,
  // frame 2 releases it on A (so A acts) and begins a second press there, and frame 3 releases
  // that one over B, where nobody acts: "-A-".
  const Case cases[] = {
      {"press and release inside", {Mouse(kInA, Down), Mouse(kInA, Held), Mouse(kInA, Up)}, "--A"},
      {"release outside", {Mouse(kInA, Down), Mouse(kOutside, Held), Mouse(kOutside, Up)}, "---"},
      {"slide out and back keeps the press",
       {Mouse(kInA, Down), Mouse(kOutside, Held), Mouse(kInA, Up)},
       "--A"},
      {"press outside, slide in", {Mouse(kOutside, Down), Mouse(kInA, Held), Mouse(kInA, Up)}, "---"},
      {"press on one, release on the other", {Mouse(kInA, Down), Mouse(kInB, Up)}, "--"},
      {"down and up in one frame", {Mouse(kInA, Click)}, "A"},
      {"overlap goes to the first drawn", {Mouse(kInBoth, Down), Mouse(kInBoth, Up)}, "-A"},
      {"one-frame click on the overlap", {Mouse(kInBoth, Click)}, "A"},
      {"only the second under the pointer", {Mouse(kInB, Click)}, "B"},
      {"up then down in one frame ends one press and starts another",
       {Mouse(kInA, Down), Mouse(kInA, UpThenDown), Mouse(kInB, Up)},
       "-A-"},
      {"a release with no press", {Mouse(kInA, Up)}, "-"},
      {"a new press forgets one whose release never came",
       {Finger(kInA, P::Began), Mouse(kOutside, Down), Mouse(kInA, Up)},
       "---"},
      {"touch", {Finger(kInA, P::Began), Finger(kInA, P::Moved), Finger(kInA, P::Ended)}, "--A"},
      {"touch lifted elsewhere", {Finger(kInA, P::Began), Finger(kInB, P::Ended)}, "--"},
      {"touch cancelled", {Finger(kInA, P::Began), Finger(kInA, P::Canceled), Finger(kInA, P::Ended)}, "---"},
  };
  for (const auto& c : cases) EXPECT_EQ(ClicksOf(c.frames), c.clicks) << c.what;

  // A, drawn first, claims the press at x = 275. In the release frame only B is drawn there, and
  // it must not inherit the claim.
  EXPECT_EQ(ClicksOf({Mouse(kInBoth, Down), Mouse(kInBoth, Up)}, false), "--")
      << "the claiming button is gone at release; the one now under the pointer never had the press";
}

TEST(Gui, TheFirstTouchIsThePointerAndTheMouseIsIgnoredWhileThereAreTouches) {
  // A phone held upright; the second finger and the stale mouse sit on the other button.
  constexpr int w = 480, h = 800;
  // The touch listed first carries the number 3 and the other 0, so it is the place in the list
  // that decides, not the lower number. The screen height is passed to FromBottom because the
  // default of 600 would put y = 700 at -100, off the screen.
  auto phone = [&](TouchPhase first, TouchPhase second) {
    InputSnapshot s;
    s.platform = Platform::Android;
    s.screenWidth = w;
    s.screenHeight = h;
    s.touches.push_back(Touch{3, FromBottom({50, 700}, h), Vec2(0, 0), first});
    s.touches.push_back(Touch{0, FromBottom({400, 700}, h), Vec2(0, 0), second});
    s.mousePosition = FromBottom({400, 700}, h);
    // The mouse claims a full click on the gas button in both frames. If it were heeded while
    // touches exist, "gas" would show up in the clicks.
    s.mouseDown = s.mouseUp = true;
    return s;
  };
  Gui gui;
  std::vector<std::string> clicks;
  for (const auto& frame :
       {phone(TouchPhase::Began, TouchPhase::Began), phone(TouchPhase::Ended, TouchPhase::Ended)}) {
    Pass(gui, frame, [&] {
      if (gui.Button({0, 650, 100, 100}, "brake")) clicks.push_back("brake");
      if (gui.Button({380, 650, 100, 100}, "gas")) clicks.push_back("gas");
    });
  }
  EXPECT_EQ(clicks, (std::vector<std::string>{"brake"}));
}

TEST(Gui, TheClaimingButtonShowsPressedWhileHeldAndHoverFollowsThePointer) {
  Gui gui;
  struct Shown {
    bool aPressed, aHovered, bPressed, bHovered;
  };
  // Commands are recorded in the order of the calls, so index 0 is A and index 1 is B.
  auto frame = [&](const InputSnapshot& s) {
    Pass(gui, s, [&] {
      gui.Button(kA, "A");
      gui.Button(kB, "B");
    });
    const GuiDrawList& d = gui.drawList();
    return Shown{d[0].pressed, d[0].hovered, d[1].pressed, d[1].hovered};
  };
  // In the overlap both buttons count as hovered, but only the first drawn is pressed: hovering is
  // a matter of position, pressing of the claim.
  const Shown down = frame(Mouse(kInBoth, M::Down));
  EXPECT_TRUE(down.aPressed && down.aHovered);
  EXPECT_TRUE(!down.bPressed && down.bHovered);
  const Shown away = frame(Mouse(kInB, M::Held));
  EXPECT_TRUE(away.aPressed && !away.aHovered) << "the press stays with the button it began on";
  EXPECT_TRUE(!away.bPressed && away.bHovered);
  const Shown up = frame(Mouse(kInB, M::Up));
  EXPECT_FALSE(up.aPressed || up.bPressed);
}

TEST(Gui, TextFieldEditsWholeTurkishLettersAtTheCaret) {
  Gui gui;
  const Rect field{100, 300, 300, 40};
  std::string text = "Ay";
  struct Step {
    const char* what;
    InputSnapshot input;
    std::string text;
    int caret;  // -1: not focused
  };
  // Each step starts from the text and caret the one before left, so their order matters. The
  // caret counts bytes: "Ay" is 2, and "şğ" adds two bytes a letter to give 6. Where keys and
  // typing share a frame the keys go first: backspace takes the caret from 4 to 2 by removing "İ",
  // then "ı" brings it back to 4.
  const Step steps[] = {
      {"typing without focus goes nowhere", Keys("x"), "Ay", -1},
      {"a press focuses with the caret at the end", Mouse({150, 320}, M::Click), "Ay", 2},
      {"typing goes in at the caret", Keys("şğ"), "Ayşğ", 6},
      {"backspace removes one letter, both bytes", Keys("", {Key::Backspace}), "Ayş", 4},
      {"left steps over a whole letter", Keys("", {Key::Left}), "Ayş", 2},
      {"typing in the middle", Keys("İ"), "Ayİş", 4},
      {"right, then backspace", Keys("", {Key::Right, Key::Backspace}), "Ayİ", 4},
      {"backspace comes before the typing", Keys("ı", {Key::Backspace}), "Ayı", 4},
      {"broken bytes and control codes are not typed", Keys("\xC5\n\tç\x80"), "Ayıç", 6},
      {"right at the end stays put", Keys("öü", {Key::Right}), "Ayıçöü", 10},
      {"a press outside every field drops the focus", Mouse({600, 100}, M::Down), "Ayıçöü", -1},
      {"and typing stops", Keys("z", {Key::Backspace}), "Ayıçöü", -1},
  };
  for (const auto& s : steps) {
    // The caller owns the text: the field takes the current string and returns the edited one,
    // which must be stored or the edit is gone in the next pass.
    Pass(gui, s.input, [&] { text = gui.TextField(field, text); });
    const GuiDrawCommand& c = gui.drawList().at(0);
    EXPECT_EQ(text, s.text) << s.what;
    // The command already shows the edited text, in the same pass that received the keys.
    EXPECT_EQ(c.text, s.text) << s.what;
    EXPECT_EQ(c.focused, s.caret >= 0) << s.what;
    EXPECT_EQ(c.caret, s.caret) << s.what;
  }

  text.assign(300, 'a');
  // The text was replaced from outside while the field had no focus. The press puts the caret at
  // the new end, byte 300, so the three letters are appended there.
  Pass(gui, Mouse({150, 320}, M::Click), [&] { text = gui.TextField(field, text); });
  for (int i = 0; i < 3; ++i) Pass(gui, Keys("ğ"), [&] { text = gui.TextField(field, text); });
  EXPECT_EQ(text, std::string(300, 'a') + "ğğğ") << "no length limit";
}

TEST(Gui, CountsCharactersAsAPlayerDoes) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0},
      {"Baba Yorgun", 11},
      {"ĞÜŞİÖÇğüşıöçI", 13},                // two bytes a letter
      {"\xE2\x82\xAC\xF0\x9F\x9A\x9A", 2},  // a euro sign and a truck: three and four bytes
      {"K\xF6ln", 4},                       // a byte of another encoding counts as a letter of its own
      {"ab\xC4", 3},                        // and so does a letter cut short
      {"\xE2\x82", 2},
      {"\xC0\xAF", 2},  // an overlong form is two stray bytes
  };
  // A valid sequence counts once whatever its length, so the seven bytes of the euro sign and the
  // truck make 2. Bytes that form no valid sequence count one each, as the two of a cut-off euro
  // sign do.
  for (const auto& [text, count] : cases) EXPECT_EQ(CharacterCount(text), count) << text;
}

TEST(Gui, FocusFollowsPressesAndNamesAndOnlyTheFocusedFieldTypes) {
  Gui gui;
  std::string first = "ad", second = "soyad";
  // `before` runs inside the pass, ahead of both fields, so a focus request can name a field that
  // has yet to be drawn.
  auto frame = [&](const InputSnapshot& s, const std::function<void()>& before = {}) {
    Pass(gui, s, [&] {
      if (before) before();
      // The name goes to the next control only; the second field stays unnamed, and focusing it
      // makes the focused name empty.
      gui.SetNextControlName("name");
      first = gui.TextField({0, 0, 200, 40}, first);
      second = gui.TextField({0, 50, 200, 40}, second);  // unnamed
    });
  };
  frame(Keys(""), [&] { gui.FocusControl("name"); });
  EXPECT_EQ(gui.focusedControlName(), "name");
  // Focus given by name also puts the caret at the end: the letter lands after "ad", not before
  // it.
  frame(Keys("ı"));
  EXPECT_EQ(first, "adı");
  EXPECT_EQ(second, "soyad");

  frame(Mouse({10, 60}, M::Down));
  EXPECT_EQ(gui.focusedControlName(), "") << "the unnamed field has the focus";
  frame(Keys("ş"));
  EXPECT_EQ(first, "adı");
  EXPECT_EQ(second, "soyadş");
  EXPECT_TRUE(gui.drawList()[1].focused);
  // Five bytes of "soyad" and two of "ş". The press was near the field's left edge, yet the caret
  // went to the end of the text.
  EXPECT_EQ(gui.drawList()[1].caret, 7);

  // A press on a button is a press outside every field.
  Pass(gui, Mouse({10, 200}, M::Click), [&] { gui.Button({0, 180, 100, 40}, "ok"); });
  // The pass with the button drew no text field at all, and the focus was dropped even so.
  frame(Keys("x"));
  EXPECT_EQ(second, "soyadş");
  EXPECT_FALSE(gui.drawList()[0].focused || gui.drawList()[1].focused);
}

TEST(Gui, RotatedControlsAreHitWhereTheyAppear) {
  // A quarter turn clockwise about the button's top-left corner swings it to hang down and
  // to the left of that corner: x in (50, 100], y in [100, 300).
  const Vec2 pivot{100, 100};
  // Each point gets a fresh Gui, so no press or focus carries over from the one before.
  auto clickedAt = [&](Vec2 at) {
    Gui gui;
    bool clicked = false;
    Pass(gui, Mouse(at, M::Click), [&] {
      const GuiMatrix saved = gui.matrix;
      gui.RotateAroundPivot(90, pivot);
      clicked = gui.Button(kA, "turned");
      // The matrix applies to every control drawn after it is set, so it is put back before the
      // label, whose command must record the identity.
      gui.matrix = saved;
      gui.Label(kA, "level");
    });
    const GuiDrawList& d = gui.drawList();
    EXPECT_EQ(d.at(0).rect, kA) << "the rectangle stays as given; the matrix carries the turn";
    const GuiMatrix& m = d.at(0).matrix;
    // The top-right corner, 200 to the right of the pivot, swings to 200 below it; the bottom-left
    // corner, 50 below, swings to 50 left of it.
    EXPECT_EQ(m.Apply({300, 100}), Vec2(100, 300));
    EXPECT_EQ(m.Apply({100, 150}), Vec2(50, 100));
    EXPECT_TRUE(d.at(1).matrix.IsIdentity());
    return clicked;
  };
  // Turned back about the pivot, (75, 250) is (250, 125), well inside the rectangle as given.
  EXPECT_TRUE(clickedAt({75, 250}));
  EXPECT_TRUE(clickedAt({99, 101}));
  EXPECT_FALSE(clickedAt({250, 125})) << "where the unturned button would be";
  EXPECT_FALSE(clickedAt({101, 150}));
}

TEST(Gui, MatrixAlgebra) {
  const GuiMatrix r30 = GuiMatrix::Rotation(30, {40, -20});
  // Two rows of three, the last of each being the offset: this one adds 5 to x and 7 to y, taking
  // (12, 34) to (17, 41).
  const GuiMatrix shift{{1, 0, 5, 0, 1, 7}};
  const Vec2 p{12, 34};
  // The right-hand factor acts first, so the product shifts and then rotates. Swapping the factors
  // would give a different point.
  const Vec2 composed = (r30 * shift).Apply(p);
  const Vec2 stepwise = r30.Apply(shift.Apply(p));
  EXPECT_NEAR(composed.x, stepwise.x, 1e-4f);
  EXPECT_NEAR(composed.y, stepwise.y, 1e-4f);
  const Vec2 back = (r30 * shift).Inverse().Apply(composed);
  EXPECT_NEAR(back.x, p.x, 1e-4f);
  EXPECT_NEAR(back.y, p.y, 1e-4f);

  // Clockwise on screen with y down: the right of the pivot turns to below it.
  EXPECT_EQ(GuiMatrix::Rotation(90, {0, 0}).Apply({1, 0}), Vec2(0, 1));
  EXPECT_EQ(GuiMatrix::Rotation(-270, {0, 0}).Apply({1, 0}), Vec2(0, 1));
  EXPECT_TRUE((GuiMatrix::Rotation(180, {3, 4}) * GuiMatrix::Rotation(180, {3, 4})).IsIdentity());

  // This matrix sends every point to (10, 10), so it has no true inverse. Falling back to the
  // identity would not do: (10, 10) lies inside the rectangle and the control would be hit.
  const GuiMatrix flat{{0, 0, 10, 0, 0, 10}};
  EXPECT_FALSE((Rect{0, 0, 100, 100}).Contains(flat.Inverse().Apply({10, 10})))
      << "a flattened control is never hit";
}

TEST(Gui, EachCommandCarriesTheSkinAndColoursOfItsMoment) {
  Gui gui;
  const auto picture =
      std::make_shared<const PictureAsset>(PictureAsset{.name = "tabela", .file = "tabela.png", .rgba = {}});
  const Color clear{1, 1, 1, 0};
  const Color red{1, 0, 0, 1};
  Pass(gui, Mouse(kOutside, M::Move), [&] {
    gui.skin.button = {20, true};
    gui.Button(kA, "A");
    // Only the size changes. Bold stays true from the line that set the whole style, which is why
    // the second button is expected as 30 and bold.
    gui.skin.button.fontSize = 30;
    gui.contentColor = red;
    gui.Button(kA, picture);
    gui.skin.box = {18, false};
    gui.Box(kB, "box");
    gui.skin.label.bold = true;
    gui.Label(kB, "label");
    gui.skin.textField.fontSize = 14;
    gui.TextField(kB, "field");
    gui.DrawPicture(kB, picture);
    // Set after the last control, so no command of this pass may carry it; all six keep the
    // default background. It shows in the next pass instead.
    gui.backgroundColor = clear;  // as a behaviour does at the end of its pass
  });
  using K = GuiDrawCommand::Kind;
  struct Expected {
    K kind;
    GuiStyleKind style;
    int fontSize;
    bool bold;
    GuiTextAnchor anchor;
    std::string text;
    bool hasPicture;
    Color content;
  };
  // One row per control, in drawing order. The first button was drawn before contentColor turned
  // red and so has the default colour; the label's size is 0 because only its bold flag was set.
  const Expected expected[] = {
      {K::Button, GuiStyleKind::Button, 20, true, GuiTextAnchor::MiddleCenter, "A", false, {}},
      {K::ImageButton, GuiStyleKind::Button, 30, true, GuiTextAnchor::MiddleCenter, "", true, red},
      {K::Box, GuiStyleKind::Box, 18, false, GuiTextAnchor::UpperCenter, "box", false, red},
      {K::Label, GuiStyleKind::Label, 0, true, GuiTextAnchor::UpperLeft, "label", false, red},
      {K::TextField, GuiStyleKind::TextField, 14, false, GuiTextAnchor::UpperLeft, "field", false, red},
      {K::Texture, GuiStyleKind::None, 0, false, GuiTextAnchor::MiddleCenter, "", true, red},
  };
  const GuiDrawList& d = gui.drawList();
  // Has to stop the test on a mismatch, because the loop below indexes `expected` by the length of
  // the draw list.
  ASSERT_EQ(d.size(), std::size(expected));
  for (std::size_t i = 0; i < d.size(); ++i) {
    const Expected& e = expected[i];
    EXPECT_EQ(d[i].kind, e.kind) << i;
    EXPECT_EQ(d[i].styleKind, e.style) << i;
    EXPECT_EQ(d[i].style.fontSize, e.fontSize) << i;
    EXPECT_EQ(d[i].style.bold, e.bold) << i;
    EXPECT_EQ(d[i].anchor, e.anchor) << i;
    EXPECT_EQ(d[i].text, e.text) << i;
    EXPECT_EQ(d[i].picture == picture, e.hasPicture) << i;
    EXPECT_EQ(d[i].contentColor, e.content) << i;
    EXPECT_EQ(d[i].backgroundColor, (Color{})) << i;
    EXPECT_EQ(d[i].rect, i < 2 ? kA : kB) << i;
  }

  // The colours and skin carry into the next pass; the draw list starts again.
  Pass(gui, Mouse(kOutside, M::Move), [&] { gui.Box(kA, "next"); });
  ASSERT_EQ(gui.drawList().size(), 1u);
  EXPECT_EQ(gui.drawList()[0].backgroundColor, clear);
  EXPECT_EQ(gui.drawList()[0].style.fontSize, 18);
}

// Through the engine: the GUI pass sees the frame's input, and a behaviour's button acts.
class TwoButtons : public BehaviourOf<TwoButtons> {
 public:
  void OnGUI() override {
    Gui& gui = engine().gui();
    if (gui.Button({0, 0, 100, 100}, "left")) clicks.push_back("left");
    // Placed from the screen width the engine reports: at 640 it covers x from 540 to 640, so the
    // touch at (600, 50) hits it only if the frame's screen size reached the GUI.
    if (gui.Button({static_cast<float>(engine().screenWidth() - 100), 0, 100, 100}, "right"))
      clicks.push_back("right");
  }
  std::vector<std::string> clicks;
};

TEST(Gui, ABehavioursButtonsAnswerTheEnginesFrames) {
  testing::TestWorld world;
  world.engine().SetScene("empty", {});
  auto* menu = world.engine().CreateObject("menu")->AddComponent<TwoButtons>();
  world.input.platform = Platform::IPhone;
  world.input.screenWidth = 640;
  world.input.screenHeight = 960;
  const Vec2 right = FromBottom({600, 50}, 960);
  world.Run(1);  // Start
  world.Run(1, testing::WithTouch(world.input, 0, right, TouchPhase::Began));
  // Two frames of a resting finger: the button is drawn pressed but must not act until the finger
  // lifts, and then exactly once.
  world.Run(2, testing::WithTouch(world.input, 0, right, TouchPhase::Stationary));
  EXPECT_TRUE(menu->clicks.empty());
  EXPECT_TRUE(world.engine().gui().drawList().at(1).pressed);
  world.Run(1, testing::WithTouch(world.input, 0, right, TouchPhase::Ended));
  EXPECT_EQ(menu->clicks, (std::vector<std::string>{"right"}));
  EXPECT_EQ(world.engine().gui().width(), 640);
}

}  // namespace
}  // namespace haul
