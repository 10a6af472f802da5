#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "haul/core/Log.h"
#include "haul/core/Resources.h"
#include "haul/core/SceneObject.h"
#include "haul/core/Scheduler.h"
#include "haul/core/Time.h"
#include "haul/gui/Gui.h"
#include "haul/input/InputSnapshot.h"
#include "haul/web/UrlOpener.h"
#include "haul/web/UrlPolicy.h"
#include "haul/web/WebService.h"

namespace haul {

class PreferenceStore;

// Builds a scene by name into root objects, every reference already resolved. On a bad scene
// it logs one error line and returns false; the engine then keeps the scene it has.
class SceneBuilder {
 public:
  virtual ~SceneBuilder() = default;
  virtual bool Build(const std::string& name, Engine& engine,
                     std::vector<std::unique_ptr<SceneObject>>& roots) = 0;
  // Points reference fields of copied behaviours at the copies of what they referred to.
  virtual void RemapReferences(Behaviour& copy, const ReferenceMap& map) = 0;
  // Whether the behaviour's class has reference fields for RemapReferences to change.
  virtual bool HasReferences(const Behaviour& /*behaviour*/) { return true; }
};

// A part of the platform that joins the frame: physics steps, drawing, cleanup of the
// objects it tracks. Systems are called in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FrameInput() {}  // the frame's input has taken effect; before the fixed steps
  virtual void PhysicsStep(float /*seconds*/) {}  // after FixedUpdate, once per fixed step
  virtual void Draw() {}                          // before the GUI pass: world, screen pictures, texts
  virtual void DrawGui() {}                       // after the GUI pass: what it drew
  virtual void ObjectRemoved(SceneObject& /*object*/) {}
  virtual void SceneUnloaded() {}
  // What the scene holds, or which of it takes part, may have changed: an object was added
  // or destroyed, an object was activated or deactivated, a behaviour was added, enabled or
  // disabled. A system that keeps lists of the scene's components brings them up to date
  // before it next uses them, instead of walking the whole scene every time.
  virtual void SceneChanged() {}
};

// The engine: the current scene, the frame, time, input, and the services behaviours reach.
//
// One frame (RunFrame):
//  1. a scene change asked for in the previous frame is applied; the new scene wakes;
//  2. Start of every behaviour that became active and has not started;
//  3. the frame's input snapshot and time take effect, and the systems see the input (the
//     retained UI's pointer events go out here);
//  4. fixed steps on scaled time, 0.02 s each: FixedUpdate, then the physics step with its
//     contact and trigger events; none at a time scale of 0, several in a long frame;
//  5. Update, then the timed repeats and routines that are due;
//  6. LateUpdate;
//  7. drawing, then the GUI pass (OnGUI), then drawing what the GUI pass drew.
// Objects destroyed during a pass go at its end; they get no calls once destroyed, and the
// reference fields that pointed at them (or at their transforms or behaviours) are emptied.
class Engine {
 public:
  Engine(Log& log, PreferenceStore& prefs, Resources& resources, SceneBuilder& builder);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // Scenes. LoadScene takes effect at the start of the next frame; the last request of a
  // frame wins. LoadSceneNow replaces the scene at once (start-up, tests).
  void LoadScene(std::string name);
  bool LoadSceneNow(const std::string& name);
  // Replaces the scene at once with objects built elsewhere (tests build scenes from text).
  void SetScene(std::string name, std::vector<std::unique_ptr<SceneObject>> roots);
  const std::string& sceneName() const { return sceneName_; }
  const std::string& pendingScene() const { return pendingScene_; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

  // Objects.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  SceneObject* AddRoot(std::unique_ptr<SceneObject> object);
  SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                           SceneObject* parent = nullptr);
  void Destroy(SceneObject* object);
  // First active object with the tag, in scene order; null if none.
  SceneObject* FindWithTag(std::string_view tag) const;
  // The object at a "/"-separated path of names from the scene root, active or not.
  SceneObject* FindObject(std::string_view path) const;

  // The frame.
  void RunFrame(float frameSeconds, const InputSnapshot& input);
  // Starts the behaviours of a scene just loaded now, before its first frame, exactly as that
  // frame would start them (a window run does it on the thread that loads the scene, so the
  // pictures laid out in Start can be decoded there too). Only when nothing could come
  // before the Starts in that frame: no scene change asked for, no web request or opened
  // link under way. False when it left them to the frame.
  bool StartBeforeFirstFrame();
  const Time& time() const { return time_; }
  void SetTimeScale(float scale);
  const InputSnapshot& input() const { return input_; }
  int screenWidth() const { return input_.screenWidth; }
  int screenHeight() const { return input_.screenHeight; }
  Platform platform() const { return input_.platform; }
  // The platform the run reports before its first input snapshot arrives.
  void SetPlatform(Platform platform) { input_.platform = platform; }
  void SetScreenSize(int width, int height);
  // True while the frames are drawn by a software rasteriser (the renderer says so): there
  // every moving pixel costs the CPU, so what moves only for show may rather hold still.
  bool drawsInSoftware() const { return drawsInSoftware_; }
  void SetDrawsInSoftware(bool software) { drawsInSoftware_ = software; }

  // Services.
  Log& log() const { return log_; }
  PreferenceStore& prefs() const { return prefs_; }
  Resources& resources() const { return resources_; }
  Gui& gui() { return gui_; }
  const Gui& gui() const { return gui_; }
  Scheduler& scheduler() { return scheduler_; }
  void AddSystem(EngineSystem* system) { systems_.push_back(system); }
  void RemoveSystem(EngineSystem* system);
  const std::vector<EngineSystem*>& systems() const { return systems_; }

  // Ends the run once this frame is over: both loops stop, the report says so, and the
  // program exits with 0 after closing the window and the preference store.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Links. OpenURL checks the link against the policy and hands what it allows to the URL
  // opener, without waiting for it. True when the link went (or, in a run that opens
  // nothing, would have gone) to the opener; false, with one log line, when it was refused or
  // the opener could not be started, so the caller can fall back to another address.
  // Every link asked for is kept, in order, with what became of it.
  bool OpenURL(const std::string& url);
  const std::vector<UrlRecord>& urls() const { return urls_; }
  // The links that were opened (or would have been), as they were asked for.
  std::vector<std::string> openedUrls() const;
  // Until one is set the engine opens nothing (HeadlessUrlOpener).
  void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
  UrlOpener& urlOpener() const { return *urlOpener_; }
  void SetUrlPolicy(UrlPolicy policy) { urlPolicy_ = std::move(policy); }
  const UrlPolicy& urlPolicy() const { return urlPolicy_; }

  // Web requests for texts and pictures, polled at the start of every frame, before
  // anything that waits for them runs. Until one is set the engine has no network
  // (OfflineWebService): every request fails at once.
  WebService& web() const { return *web_; }
  void SetWebService(std::unique_ptr<WebService> web);

  // Life-cycle plumbing used by SceneObject.
  void ObjectActivated(SceneObject& object);
  void ObjectDeactivated(SceneObject& object);
  void ObjectAttached(SceneObject& object);
  void BehaviourAdded(SceneObject& object, Behaviour& behaviour);
  void BehaviourEnabledChanged(Behaviour& behaviour);
  bool InScene(const SceneObject& object) const;
  // Counts the changes systems hear of through SceneChanged: what was worked out from the
  // scene's make-up holds while this stays the same.
  std::uint64_t sceneChanges() const { return sceneChanges_; }

 private:
  enum class Pass { FixedUpdate, Update, LateUpdate, OnGUI };

  void ApplyPendingScene();
  void UnloadScene();
  void InstallScene(std::vector<std::unique_ptr<SceneObject>> roots);
  void Register(SceneObject& object);
  void WakeTree(SceneObject& object);
  void SleepTree(SceneObject& object);
  void FlushStarts();
  void RunPass(Pass pass);
  void FlushDestroyed();
  // Takes a doomed object out of the scene and hands back its owner, to free it.
  std::unique_ptr<SceneObject> RemoveNow(SceneObject& object);
  void CallOnDestroy(SceneObject& object);
  void Unregister(SceneObject& object);
  void TellSceneChanged();
  std::unique_ptr<SceneObject> CloneTree(const SceneObject& original, ReferenceMap& map) const;

  Log& log_;
  PreferenceStore& prefs_;
  Resources& resources_;
  SceneBuilder& builder_;
  Gui gui_;
  Scheduler scheduler_;
  std::vector<EngineSystem*> systems_;

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Behaviour*> live_;  // every behaviour of the scene, in scene order
  // The same order, cut down to what a frame calls: those not started yet, and those with
  // code of their own for a frame pass.
  std::vector<Behaviour*> unstarted_;
  std::vector<Behaviour*> ticking_;
  void Take(Behaviour& behaviour);
  std::vector<SceneObject*> doomed_;
  std::string sceneName_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  bool inFrame_ = false;

  Time time_;
  double accumulator_ = 0;
  InputSnapshot input_;
  bool quitRequested_ = false;
  bool drawsInSoftware_ = false;
  std::uint64_t sceneChanges_ = 0;
  std::vector<UrlRecord> urls_;
  std::unique_ptr<UrlOpener> urlOpener_;
  UrlPolicy urlPolicy_;
  std::unique_ptr<WebService> web_;
};

}  // namespace haul
