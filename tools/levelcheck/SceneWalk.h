#pragma once

#include <string_view>
#include <vector>

#include "haul/physics/Collider.h"
#include "levelcheck/LevelProblems.h"

// Reading a built scene the way the checks need it: every object, the roots of a name, the
// components of a class wherever they are.
namespace haul::levelcheck {

// Every object of the scene, each parent before its children.
std::vector<const SceneObject*> AllObjects(const SceneRoots& roots);

// The root objects named `name`, in the file's order.
std::vector<const SceneObject*> RootsNamed(const SceneRoots& roots, std::string_view name);

// `root` and every object below it named `name`.
std::vector<const SceneObject*> Named(const SceneObject& root, std::string_view name);

template <class T>
std::vector<const T*> ComponentsInScene(const SceneRoots& roots) {
  std::vector<const T*> out;
  for (const SceneObject* o : AllObjects(roots))
    for (const T* c : o->GetComponents<T>()) out.push_back(c);
  return out;
}

// The object's first collider that is (or is not) a trigger; null when it has none.
const Collider* ColliderOf(const SceneObject& o, bool trigger);

}  // namespace haul::levelcheck
