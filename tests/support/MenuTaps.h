#pragma once

#include <vector>

#include "haul/gui/GuiDrawList.h"
#include "support/TestWorld.h"

namespace haul::testing {

// The controls of one kind that the last GUI pass drew, in drawing order.
std::vector<GuiDrawCommand> DrawnControls(const Engine& engine, GuiDrawCommand::Kind kind);

// A tap: finger 1 down in one frame and up in the next, at a point in pixels from the bottom
// left. GUI buttons act on the lift, picture buttons on the touch going down.
void Tap(TestWorld& world, Vec2 at);
// A tap in the middle of a GUI rectangle (pixels from the top left, y down).
void TapGui(TestWorld& world, const Rect& rect);

}  // namespace haul::testing
