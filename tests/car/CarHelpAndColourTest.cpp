// The car kit's help box (shown until H hides it, which only a physics step sees) and the body
// colour painted on the slot whose material matches.
#include <gtest/gtest.h>

#include "car/CarColor.h"
#include "car/help.h"
#include "haul/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

// Runs small JSON scenes frame by frame and reads back what the components did. The help cases
// count the boxes in the GUI draw list, while the colour cases read the renderer's material slots
// and compare material display texts directly.
constexpr const char* kHelpText = "Press 'C' to switch cameras \nPress 'H' to hide help";

// Kind, text and rectangle must all match, and a count rather than a yes or no also catches a box
// drawn twice.
int HelpBoxes(const Engine& engine) {
  int n = 0;
  for (const GuiDrawCommand& c : engine.gui().drawList())
    if (c.kind == GuiDrawCommand::Kind::Box && c.text == kHelpText && c.rect == (Rect{0, 0, 300, 50})) ++n;
  return n;
}

TEST(CarHelp, TheBoxShowsUntilHIsPressedInAFrameWithAPhysicsStep) {
  TestWorld world;
  ASSERT_TRUE(world.LoadText(R"({"objects": [{"name": "Help", "components": [{"type": "help"}]}]})"));
  world.input.platform = Platform::Android;
  world.Run(1, 0.02f);  // one physics step, none owed
  EXPECT_EQ(HelpBoxes(world.engine()), 1) << "a phone shows it too, with no H key to hide it";

  InputSnapshot h;
  h.keysDown[static_cast<std::size_t>(Key::H)] = true;
  h.keysHeld[static_cast<std::size_t>(Key::H)] = true;
  world.Run(1, h, 0.005f);  // a frame too short for a physics step: the press goes unseen
  EXPECT_FALSE(world.Get<help>("Help").hide);
  // The 0.005 s left over plus 0.03 s makes 0.035 s, room for one 0.02 s step. A second step in
  // this frame would see the same press and toggle the box back.
  world.Run(1, h, 0.03f);
  EXPECT_TRUE(world.Get<help>("Help").hide);
  world.Run(1, InputSnapshot{});
  EXPECT_EQ(HelpBoxes(world.engine()), 0);
  world.Run(1, h, 0.02f);
  EXPECT_FALSE(world.Get<help>("Help").hide) << "and back";
  world.Run(1, InputSnapshot{});
  EXPECT_EQ(HelpBoxes(world.engine()), 1);
}

TEST(CarColour, TheLastSlotThatShowsAsTheWantedMaterialIsPaintedEveryFrame) {
  TestWorld world;
  ASSERT_TRUE(world.LoadText(R"({"objects": [{"name": "Body", "components": [
    {"type": "MeshRenderer", "materials": [{"name": "Trim"}, {"name": "CarPaint"}, {"name": "Glass"},
       {"name": "CarPaint"}, {"name": "Car"}]},
    {"type": "CarColor", "car_color": [0.2, 0.4, 0.9], "car_main_color": {"name": "CarPaint"}}]}]})"))
      << world.loader().lastError();
  world.Run(1);
  auto& colour = world.Get<CarColor>("Body");
  EXPECT_EQ(colour.car_renderer, &world.Get<MeshRenderer>("Body"));
  // Slots 1 and 3 both match, so the later one wins; "Car" in slot 4 is only a prefix of the name
  // and must not count.
  EXPECT_EQ(colour.mat_index, 3);
  auto& slots = world.Get<MeshRenderer>("Body").materials;
  EXPECT_EQ(slots[3].color, (Color{0.2f, 0.4f, 0.9f, 1}));
  EXPECT_EQ(slots[1].color, (Color{1, 1, 1, 1})) << "only the slot found";
  // Blackening the slot as well as changing the wanted colour shows that a later frame paints
  // again, not just the first.
  slots[3].color = Color{0, 0, 0, 1};
  colour.car_color = Color{1, 0.5f, 0, 1};
  world.Run(1);
  EXPECT_EQ(slots[3].color, (Color{1, 0.5f, 0, 1}));
}

TEST(CarColour, DisplayTextsAgreeInTheirFirstTwentyThreeCharacters) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // The suffix counts toward the 23 characters: "CarPaintMetallicRed" has 19, so its text goes on
  // with " (Ma" where the longer name has "Dark", and they differ.
  const Case cases[] = {
      {"CarPaint", "CarPaint", true},
      {"CarPaint", "CarPaint2", false},                                // short: the whole text counts
      {"CarPaintMetallicRedDark1", "CarPaintMetallicRedDark2", true},  // both cut at 23 characters
      {"CarPaintMetallicRedDark", "CarPaintMetallicRedDark", true},
      {"CarPaintMetallicRed", "CarPaintMetallicRedDark", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    Material a, b;
    a.name = c.a;
    b.name = c.b;
    EXPECT_EQ(CarColor::SameMaterial(a.DisplayText(), b.DisplayText()), c.same) << c.a << " / " << c.b;
  }
  Material paint;
  paint.name = "CarPaint";
  EXPECT_EQ(paint.DisplayText(), "CarPaint (Material)");
}

}  // namespace
}  // namespace haul::testing
