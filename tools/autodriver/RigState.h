#pragma once

#include <optional>
#include <string>

#include "haul/core/Engine.h"
#include "haul/core/Math.h"

// What the automatic driver reads of a level each frame, as a player would see it: where the
// truck and the trailer stand and which way they face, how fast the truck goes, whether the
// hitch button offers hitching, the lever's side, how the level stands, and where the frame
// laid out the controls it touches.
namespace autodriver {

struct ControlSpot {
  haul::Vec2 centre{0, 0};  // screen pixels from the bottom left
  float size = 0;           // the smaller side of the picture, pixels
  bool shown = false;
};

struct RigState {
  haul::Vec2 rearAxle{0, 0};  // the truck's rear axle on the ground (the coupling sits on it)
  float yaw = 0;              // the truck's heading (see Yaw)
  float speed = 0;            // m/s along the truck's heading, negative reversing
  haul::Vec2 kingpin{0, 0};   // the trailer's coupling point
  haul::Vec2 trailerAxle{0, 0};
  float trailerYaw = 0;
  bool hitchOffered = false;  // the coupling points meet: the hitch button offers hitching
  bool hitched = false;
  bool reverse = false;  // the lever is in reverse
  bool ended = false;    // the level is over (won or lost)
  bool won = false;
  std::string reason;    // why a lost level ended
  float wheelAngle = 0;  // the steering wheel's angle, degrees, anticlockwise positive
  bool wheelHeld = false;
  haul::Vec2 wheelCentre{0, 0};  // screen pixels
  float wheelRadius = 0;         // pixels: half the wheel picture's smaller side
  ControlSpot gas, brake, lever, hitch;
  int screenHeight = 720;
};

// The rig as the engine has it after the last frame; nothing when the scene lacks its parts.
std::optional<RigState> ReadRig(haul::Engine& engine, std::string& missing);

}  // namespace autodriver
