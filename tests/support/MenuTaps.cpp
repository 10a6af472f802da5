/*
 * Reads the drawn controls back and plays taps into a test world, one frame a phase.
 */
#include "support/MenuTaps.h"

namespace haul::testing {

std::vector<GuiDrawCommand> DrawnControls(const Engine& engine, GuiDrawCommand::Kind kind) {
  std::vector<GuiDrawCommand> out;
  for (const GuiDrawCommand& c : engine.gui().drawList())
    if (c.kind == kind) out.push_back(c);
  return out;
}

void Tap(TestWorld& world, Vec2 at) {
  for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
    InputSnapshot s = world.input;
    s.touches = {Touch{1, at, {}, phase}};
    world.Run(1, s);
  }
}

void TapGui(TestWorld& world, const Rect& rect) {
  // Flips y: on a screen 600 high, a rectangle at y 100 and 40 high is tapped at 480.
  Tap(world, Vec2(rect.x + rect.width / 2,
                  static_cast<float>(world.input.screenHeight) - (rect.y + rect.height / 2)));
}

}  // namespace haul::testing
