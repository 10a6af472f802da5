#pragma once

#include <memory>
#include <string>
#include <vector>

#include "haul/core/SceneObject.h"

namespace haul::levelcheck {

// One thing wrong with a level: the object it is on (its path in the scene, or the name of
// an object that should be there) and what is wrong, in words a level maker acts on.
struct Problem {
  std::string path;
  std::string what;
  bool operator==(const Problem&) const = default;
};

// The problems one scene's checks find, in the order they are found.
class LevelProblems {
 public:
  void Add(std::string path, std::string what) { found_.push_back({std::move(path), std::move(what)}); }
  void Add(const SceneObject& at, std::string what) { Add(at.Path(), std::move(what)); }
  const std::vector<Problem>& found() const { return found_; }

 private:
  std::vector<Problem> found_;
};

// The root objects of a built scene, as the checks read them.
using SceneRoots = std::vector<std::unique_ptr<SceneObject>>;

}  // namespace haul::levelcheck
