#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "haul/core/Engine.h"
#include "haul/scene/ComponentRegistry.h"

namespace haul {

// Builds scenes from JSON scene files (assets/scenes/NAME.json) and the prefab files they
// place (assets/prefabs/NAME.json).
//
// A scene file is {"objects": [OBJECT...]}. An OBJECT is
//   {"name", "tag", "active", "position": [x,y,z], "rotation": [x,y,z] degrees, "scale",
//    "components": [{"type": CLASS, "enabled": bool, FIELD: VALUE...}], "children": [OBJECT...]}
// or a prefab placed with overrides:
//   {"prefab": NAME, "name", "tag", "active", "position", "rotation", "scale",
//    "overrides": {PATH: {CLASS: {FIELD: VALUE...}, "active": bool}}, "children": [OBJECT...]}
// where PATH is a "/"-separated path below the prefab's root ("" is the root itself).
// A prefab file is {"root": OBJECT}.
//
// A reference field holds a path of object names. In a scene file paths start at the scene
// root; in a prefab file they start at the prefab's root ("." is the root itself) unless
// they begin with "/", which always means the scene root. References are resolved after the
// whole scene is built; a later write of a reference (an override) replaces an earlier one.
//
// Once built and bound, every behaviour's fields are checked against its field table: a
// required field left empty, or a rule of its fields broken, is reported at the write of
// the field, or at the outermost placement of the prefab that left it empty. Numbers must
// fit a float and keep their field's range. Objects nest at most 64 deep (prefab contents
// included) and prefabs place prefabs at most 64 deep; one scene builds at most 100,000
// objects and 400,000 components, and its placements copy at most 64 MiB of prefab files.
// Anything wrong with a file refuses the whole scene with one error line naming the file and
// the line and column, or the JSON path, of the fault; text of the file in that line is
// escaped (Quoted).
class SceneLoader : public SceneBuilder {
 public:
  SceneLoader(const ComponentRegistry& registry, Resources& resources, Log& log);

  bool Build(const std::string& name, Engine& engine,
             std::vector<std::unique_ptr<SceneObject>>& roots) override;
  void RemapReferences(Behaviour& copy, const ReferenceMap& map) override;
  bool HasReferences(const Behaviour& behaviour) override;

  // Builds a scene from text standing for the file `file` (tests feed broken files this way).
  bool BuildFromText(std::string_view text, const std::string& file, Engine& engine,
                     std::vector<std::unique_ptr<SceneObject>>& roots);

  // The error line of the last refused scene.
  const std::string& lastError() const { return lastError_; }

 private:
  const ComponentRegistry& registry_;
  Resources& resources_;
  Log& log_;
  std::string lastError_;
};

}  // namespace haul
