#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <haul/core/SceneObject.h>

namespace scenery {

// The child objects a behaviour builds under its own object, by name. Building again (a
// copied object wakes with the parts its original built) takes the parts already there in
// order instead of adding more, and switches off the ones left over.
class BuiltParts {
 public:
  BuiltParts(haul::SceneObject& owner, std::string name);
  ~BuiltParts();
  BuiltParts(const BuiltParts&) = delete;
  BuiltParts& operator=(const BuiltParts&) = delete;

  // The next part, active, with its local place reset.
  haul::SceneObject& Next();
  // The part's component of type T, added when it has none.
  template <class T>
  static T& Component(haul::SceneObject& part) {
    if (T* c = part.GetComponent<T>()) return *c;
    return *part.AddComponent<T>();
  }

 private:
  haul::SceneObject& owner_;
  std::string name_;
  std::vector<haul::SceneObject*> existing_;
  std::size_t used_ = 0;
};

}  // namespace scenery
