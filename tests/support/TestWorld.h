#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/GameServices.h"
#include "haul/core/Engine.h"
#include "haul/input/InputSnapshot.h"

namespace haul::testing {

// The game's own services (every game class registered, the class-wide values fresh) over
// the game's assets or a fixture folder, with a throwaway preference store and a quiet log:
// what a test needs to load a scene and run frames. The promotion page is not asked for.
class TestWorld {
 public:
  explicit TestWorld(std::string assetsRoot = DefaultAssets());

  static std::string DefaultAssets();

  Engine& engine() { return services_.engine(); }
  Log& log() { return services_.log(); }
  PreferenceStore& prefs() { return services_.prefs(); }
  ComponentRegistry& registry() { return services_.registry(); }
  SceneLoader& loader() { return services_.loader(); }
  Resources& resources() { return services_.resources(); }
  PhysicsWorld& physics() { return services_.physics(); }
  HouseAdvertising& ads() { return services_.ads(); }

  // Loads a scene of the game's assets at once; fails the test if it is refused.
  void Load(const std::string& scene);
  // Makes a scene named `sceneName` from JSON text at once; returns false if it is refused.
  bool LoadText(std::string_view json, const std::string& sceneName = "test");

  // Runs frames with the given input (the same snapshot each frame, with frame time dt), as
  // the game's loop does: a full-screen advertisement holds the game while it is up.
  void Run(int frames, const InputSnapshot& input, float dt = 1.0f / 60.0f);
  void Run(int frames, float dt = 1.0f / 60.0f) { Run(frames, input, dt); }
  // The snapshot Run uses by default; set platform or screen size here.
  InputSnapshot input;

  // Finds an object by path and its first component of type T; fails the test when absent.
  SceneObject& Object(std::string_view path);
  template <class T>
  T& Get(std::string_view path) {
    T* c = Object(path).GetComponent<T>();
    if (!c) Missing(path);
    return *c;
  }

 private:
  [[noreturn]] void Missing(std::string_view path);

  GameServices services_;
};

// The text of a file of the game's assets ("scenes/level_0.json"); fails the test if unread.
std::string AssetText(const std::string& relativePath);
// `text` with its first `from` replaced by `to`; fails the test if `from` is not there.
std::string Edited(std::string text, std::string_view from, std::string_view to);
// The JSON path ("/objects/N") of the root object of that name in a scene file of the game's
// assets, so tests of error lines follow the scene as objects are added to it.
std::string RootPath(const std::string& scene, std::string_view name);

// A snapshot with one touch in it.
InputSnapshot WithTouch(InputSnapshot base, int fingerId, Vec2 position, TouchPhase phase);

}  // namespace haul::testing
