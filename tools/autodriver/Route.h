#pragma once

#include <optional>
#include <string>
#include <vector>

#include "haul/core/Math.h"

// How the automatic driver is to win one level, written beside the level and never read by
// the game: a list of legs, each a path on the ground (x, z in metres) driven forward or in
// reverse, optionally ending with the trailer hitched, or a wait standing still.
namespace autodriver {

struct Leg {
  enum class Kind { Forward, Reverse, Hitch, Wait };
  Kind kind = Kind::Forward;
  // Forward/Reverse: the path the reference point follows (the truck's rear axle, or the
  // trailer's axles when reversing hitched). Hitch: where to reverse to before the driver
  // lines up on the trailer's own axis (may be empty).
  std::vector<haul::Vec2> path;
  float speed = 5;        // m/s wanted along the leg
  float seconds = 0;      // Wait: how long to stand
  float lookahead = 0;    // metres; 0: the driver's default for the speed
  bool stopAtEnd = true;  // come to a standstill where the leg ends (always before a direction change)
};

struct Route {
  std::string scene;
  std::vector<Leg> legs;
  float timeLimit = 0;  // game seconds before the driver gives up; 0: the level's own clock
};

// Reads a route file; on failure returns nothing with `error` giving the file and where.
std::optional<Route> LoadRoute(const std::string& path, std::string& error);
std::optional<Route> ParseRoute(const std::string& text, const std::string& name, std::string& error);

}  // namespace autodriver
