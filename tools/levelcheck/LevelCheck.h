#pragma once

#include <string>
#include <vector>

#include "app/GameServices.h"
#include "levelcheck/LevelProblems.h"

namespace haul::levelcheck {

// Checks the structure of level scenes as the game builds them: through the game's own
// loader and every component class it knows, without running a frame.
class LevelCheck {
 public:
  explicit LevelCheck(GameServices& services) : services_(services) {}

  // Everything wrong with one scene. A scene the loader refuses is one problem: the
  // loader's line.
  std::vector<Problem> Check(const std::string& scene);

  // "scene: object path: what is wrong", as the checker prints it.
  static std::string Line(const std::string& scene, const Problem& problem);

 private:
  GameServices& services_;
};

}  // namespace haul::levelcheck
