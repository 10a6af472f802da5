#pragma once

#include <cstdint>

#include <haul/input/InputSnapshot.h>
#include <haul/render/ScreenPicture.h>

// What the car's two pedal buttons do every frame: the picture is shown released (alpha 0.42,
// its colour kept), then on a phone every touch on it, in whatever phase, presses it and shows
// it pressed (alpha 0.35); elsewhere the left mouse button held over it or the button's key
// presses it, and the picture stays as it is. Returns 1 when pressed, else 0.
std::int32_t CarPedalPress(const haul::InputSnapshot& input, haul::ScreenPicture* picture, haul::Key key);
