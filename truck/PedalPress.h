#pragma once

#include <haul/input/InputSnapshot.h>
#include <haul/render/PicturePress.h>
#include <haul/render/ScreenPicture.h>

// What both pedals do every frame: shown released (alpha 0.42), then pressed (alpha 0.35)
// when something holds them this frame. On a phone any touch on the picture in any phase
// presses, the one being lifted too; elsewhere the held left mouse button over the picture,
// or the pedal's key. Returns 1 when pressed, else 0.
std::int32_t PedalPress(const haul::InputSnapshot& input, haul::ScreenPicture* picture, haul::Key key);
