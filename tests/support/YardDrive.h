#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "support/GoldenFile.h"
#include "support/ScriptedDriver.h"
#include "support/TestWorld.h"

// A drive of the practice yard scripted as phases, one physics step a frame, with the state
// hashed after every step for a golden run.
namespace haul::testing {

// The physics world's bodies and wheel spins, and the drivetrain's own state: the gear, the
// revolutions and what it hands each wheel (drive, brake, steering). A drivetrain change then
// shows in the step it happens, before it has moved anything.
std::uint64_t DriveStateHash(TestWorld& w);

// What the truck is doing, in a line: where, which way, how fast, gear and revolutions, the
// wheel, the lever, the hitch, and where the trailer's kingpin is and which way it faces.
std::string DriveNote(TestWorld& w);

// Reverse, a short burst back and roll in, braking so the truck stops with its coupling
// under the kingpin; hitch, forward, out along the yard, a bend left in front of the crates,
// straight on towards the far side and a stop with the trailer in line.
inline constexpr Phase kYardHitchAndTow[] = {
    {"into reverse", 3, Pedal::None, kHandsOff, Tap::Lever},
    {"back towards the trailer", 78, Pedal::Gas},
    {"roll in", 16},
    {"brake under the kingpin", 80, Pedal::Brake},
    {"hitch", 5, Pedal::None, kHandsOff, Tap::Hitch},
    {"into forward", 5, Pedal::None, kHandsOff, Tap::Lever},
    {"pull away", 250, Pedal::Gas},
    {"left bend", 125, Pedal::Gas, -270},
    {"straighten", 125, Pedal::Gas},
    {"brake to a stop", 200, Pedal::Brake},
};

class YardDrive {
 public:
  // A frame time that makes exactly one physics step, so frames and steps count alike.
  static constexpr float kFrameTime = 0.02f;

  explicit YardDrive(Platform platform);

  // Drives the phases, recording every step. Stops with a failure when a frame does not make
  // exactly one step.
  void Run(std::span<const Phase> phases);

  TestWorld w;
  std::vector<RecordedStep> steps;
  std::set<int> gears;  // every gear the drive was in

 private:
  Platform platform_;
};

}  // namespace haul::testing
