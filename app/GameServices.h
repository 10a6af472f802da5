#pragma once

#include <memory>
#include <string>

#include "app/GameSettings.h"
#include "haul/ads/HouseAdvertising.h"
#include "haul/core/Engine.h"
#include "haul/core/Log.h"
#include "haul/core/Resources.h"
#include "haul/physics/PhysicsWorld.h"
#include "haul/prefs/PreferenceStore.h"
#include "haul/scene/ComponentRegistry.h"
#include "haul/scene/SceneLoader.h"
#include "haul/ui/UiEventSystem.h"

namespace haul {

// The services every run of the game stands on, wired once: the log, the game's data and its
// settings, the preference store, every component class, the scene loader, the engine, its
// physics, the retained UI's pointer events, its advertising (the house's own, headless and
// windowed alike), and where links go.
// The game and the test world both build on this, so what a test drives is what a player gets.
// Making one also puts the game's class-wide values back to their starting values, so a run
// in a process that already ran another (tests) starts as a fresh process would.
class GameServices {
 public:
  struct Settings {
    std::string assets;   // the data folder
    std::string prefs;    // the preference store's file, or ":memory:"
    bool echoLog = true;  // log lines to stderr as well
    bool ads = true;      // false (--no-ads): interstitials never load and no banner shows
    // True: allowed links go to the desktop's opener (a player's window run). False: no
    // program is ever started, links are only reported as ones that would open, so
    // headless runs, replays and tests never open a browser.
    bool openLinks = false;
    // --set: values laid over the settings file's, already checked.
    GameSettings::Overrides overrides = {};
  };

  explicit GameServices(const Settings& settings);
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  Log& log() { return log_; }
  Resources& resources() { return resources_; }
  PreferenceStore& prefs() { return *prefs_; }
  ComponentRegistry& registry() { return registry_; }
  SceneLoader& loader() { return *loader_; }
  Engine& engine() { return *engine_; }
  PhysicsWorld& physics() { return *physics_; }
  HouseAdvertising& ads() { return *ads_; }
  UiEventSystem& uiEvents() { return *uiEvents_; }
  const GameSettings& settings() const { return settings_; }

  // One frame of the run, as the game's loops and the test world take it: the game's frame,
  // unless a full-screen advertisement holds the screen, which then takes the frame and its
  // input while the game stands still. True when the game's frame ran.
  bool RunFrame(float seconds, const InputSnapshot& input);

  // The game's own data in the source tree, where the build's tests and a run from the build
  // folder find it.
  static std::string SourceAssets();

 private:
  Log log_;
  Resources resources_;
  GameSettings settings_;
  std::unique_ptr<PreferenceStore> prefs_;
  ComponentRegistry registry_;
  std::unique_ptr<SceneLoader> loader_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsWorld> physics_;    // after the engine: it leaves the engine first
  std::unique_ptr<UiEventSystem> uiEvents_;  // the same
  std::unique_ptr<HouseAdvertising> ads_;    // the same
};

}  // namespace haul
