/*
 * Owns the scene tree and drives it frame by frame. Objects enter through Register, which lists
 * their behaviours, and WakeTree, which calls Awake and OnEnable; FlushStarts later calls Start,
 * and RunPass the per-frame methods. The lists live_, unstarted_ and ticking_ hold plain pointers
 * into the tree owned by roots_, so a behaviour must leave them before it is freed. For that
 * reason Destroy only marks and queues objects during a frame, and FlushDestroyed removes them
 * between passes. Scene changes likewise wait for the start of the next frame.
 */
#include "haul/core/Engine.h"

#include <algorithm>

#include "haul/scene/Quoted.h"
#include "haul/web/HeadlessUrlOpener.h"
#include "haul/web/OfflineWebService.h"

namespace haul {

namespace {
// A slow frame may hold many physics steps; past this many the game falls behind instead of
// spending ever longer frames catching up.
constexpr int kMaxStepsPerFrame = 16;
// Frame times are floats summed in doubles; a step that is due must not slip a frame.
constexpr double kStepSlack = 1e-9;

// Visits a parent before its children. The child count is read anew on each turn, so children
// appended during the walk are visited too.
template <class F>
void ForEachInTree(SceneObject& o, F&& f) {
  f(o);
  for (std::size_t i = 0; i < o.children().size(); ++i) ForEachInTree(*o.children()[i], f);
}
}  // namespace

Engine::Engine(Log& log, PreferenceStore& prefs, Resources& resources, SceneBuilder& builder)
    : log_(log),
      prefs_(prefs),
      resources_(resources),
      builder_(builder),
      urlOpener_(std::make_unique<HeadlessUrlOpener>()),
      web_(std::make_unique<OfflineWebService>(log)) {}

// The members still exist while this body runs, so OnDisable and OnDestroy can still use the
// engine.
Engine::~Engine() {
  UnloadScene();
}

// ---- scenes ---------------------------------------------------------------------------------

void Engine::LoadScene(std::string name) {
  // Only notes the wish, and a later call replaces an earlier one. ApplyPendingScene acts on it at
  // the top of the next frame.
  pendingScene_ = std::move(name);
  hasPendingScene_ = true;
}

// During a frame the call may come from a behaviour of the very scene that would be freed, so the
// load is put off. True then means only that it was queued; a failed build shows up later, in the
// log.
bool Engine::LoadSceneNow(const std::string& name) {
  if (inFrame_) {
    LoadScene(name);
    return true;
  }
  std::vector<std::unique_ptr<SceneObject>> roots;
  // Build comes before any unloading, so a scene that fails to build leaves the current one
  // untouched.
  if (!builder_.Build(name, *this, roots)) return false;
  SetScene(name, std::move(roots));
  return true;
}

void Engine::SetScene(std::string name, std::vector<std::unique_ptr<SceneObject>> roots) {
  UnloadScene();
  sceneName_ = std::move(name);
  InstallScene(std::move(roots));
}

void Engine::ApplyPendingScene() {
  if (!hasPendingScene_) return;
  // Cleared before the build, so a failing scene is not tried again every frame, and a LoadScene
  // made by a waking behaviour of the new scene stays queued for the next frame.
  hasPendingScene_ = false;
  const std::string name = std::exchange(pendingScene_, {});
  std::vector<std::unique_ptr<SceneObject>> roots;
  if (!builder_.Build(name, *this, roots)) return;  // the builder said why; keep playing
  SetScene(name, std::move(roots));
}

// The order matters: behaviours get OnDisable and OnDestroy and the systems get SceneUnloaded
// while all objects still exist. The pointer lists are emptied next, and roots_ frees the tree
// last.
void Engine::UnloadScene() {
  for (auto& root : roots_) {
    if (root->activeInHierarchy()) SleepTree(*root);
    CallOnDestroy(*root);
  }
  // A second sweep, for work that an OnDestroy scheduled after its behaviour's own cancel.
  for (Behaviour* b : live_) scheduler_.CancelAll(*b);
  for (EngineSystem* s : systems_) s->SceneUnloaded();
  gui_.ResetColours();  // a see-through pause menu must not leave the next screen see-through
  live_.clear();
  unstarted_.clear();
  ticking_.clear();
  doomed_.clear();
  roots_.clear();
}

void Engine::InstallScene(std::vector<std::unique_ptr<SceneObject>> roots) {
  roots_ = std::move(roots);
  TellSceneChanged();
  // The whole scene is registered before anything wakes, so the first Awake already finds every
  // object in the scene.
  for (auto& root : roots_) Register(*root);
  // Index loop: a waking behaviour may add objects to the scene.
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i]->activeSelf()) WakeTree(*roots_[i]);
}

// ---- objects --------------------------------------------------------------------------------

bool Engine::InScene(const SceneObject& object) const {
  return object.inScene_ && object.engine_ == this;
}

void Engine::Register(SceneObject& object) {
  ForEachInTree(object, [&](SceneObject& o) {
    o.engine_ = this;
    o.inScene_ = true;
    for (auto& b : o.behaviours_) Take(*b);
  });
}

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(this, std::move(name));
  if (parent) return parent->AddChild(std::move(object));
  return AddRoot(std::move(object));
}

SceneObject* Engine::AddRoot(std::unique_ptr<SceneObject> object) {
  SceneObject* o = object.get();
  o->parent_ = nullptr;
  o->RefreshActivity();
  roots_.push_back(std::move(object));
  ObjectAttached(*o);
  return o;
}

void Engine::ObjectAttached(SceneObject& object) {
  TellSceneChanged();
  Register(object);
  if (object.activeInHierarchy()) WakeTree(object);
}

// On an active object Awake and OnEnable run before this returns, while Start waits for the next
// FlushStarts. On an inactive one both wait for WakeTree.
void Engine::BehaviourAdded(SceneObject& object, Behaviour& behaviour) {
  TellSceneChanged();
  Take(behaviour);
  if (!object.activeInHierarchy()) return;
  behaviour.awoken_ = true;
  behaviour.Awake();
  // Awake may have switched the behaviour off, destroyed its object, or toggled it so that
  // OnEnable has already run; hence the fresh look at all three.
  if (behaviour.enabled_ && !behaviour.enabledCalled_ && behaviour.isActiveAndEnabled()) {
    behaviour.enabledCalled_ = true;
    behaviour.OnEnable();
  }
}

// enabledCalled_ records whether an OnEnable is still waiting for its OnDisable, which keeps the
// two in pairs. It is set before the call, so an OnEnable that disables its own behaviour gets its
// OnDisable at once.
void Engine::BehaviourEnabledChanged(Behaviour& behaviour) {
  TellSceneChanged();
  if (!behaviour.object_->activeInHierarchy()) return;
  if (behaviour.enabled_ && !behaviour.enabledCalled_) {
    behaviour.enabledCalled_ = true;
    behaviour.OnEnable();
  } else if (!behaviour.enabled_ && behaviour.enabledCalled_) {
    behaviour.enabledCalled_ = false;
    behaviour.OnDisable();
  }
}

void Engine::WakeTree(SceneObject& object) {
  if (!object.activeInHierarchy() || object.destroyed_) return;
  for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
    Behaviour& b = *object.behaviours_[i];
    // Awake runs once in a behaviour's life, OnEnable again at each waking.
    if (!b.awoken_) {
      b.awoken_ = true;
      b.Awake();
    }
    // Awake may have deactivated the object, so its activity is read again.
    if (b.enabled_ && !b.enabledCalled_ && object.activeInHierarchy()) {
      b.enabledCalled_ = true;
      b.OnEnable();
    }
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i)
    if (object.children_[i]->activeSelf_) WakeTree(*object.children_[i]);
}

// Only a behaviour that had OnEnable gets OnDisable, but scheduled work is cancelled for disabled
// ones too.
void Engine::SleepTree(SceneObject& object) {
  for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
    Behaviour& b = *object.behaviours_[i];
    if (b.enabledCalled_) {
      b.enabledCalled_ = false;
      b.OnDisable();
    }
    scheduler_.CancelAll(b);
  }
  // A child that is itself inactive went to sleep when it was switched off, so its branch is
  // passed over.
  for (std::size_t i = 0; i < object.children_.size(); ++i)
    if (object.children_[i]->activeSelf_) SleepTree(*object.children_[i]);
}

void Engine::ObjectActivated(SceneObject& object) {
  TellSceneChanged();
  WakeTree(object);
}

void Engine::ObjectDeactivated(SceneObject& object) {
  TellSceneChanged();
  SleepTree(object);
}

void Engine::TellSceneChanged() {
  ++sceneChanges_;
  for (EngineSystem* s : systems_) s->SceneChanged();
}

// The whole subtree counts as destroyed at once, though during a frame the memory stays until the
// next FlushDestroyed. Null, a second call and objects outside this scene are ignored.
void Engine::Destroy(SceneObject* object) {
  if (!object || object->destroyed_) return;
  if (!InScene(*object)) return;
  ForEachInTree(*object, [](SceneObject& o) { o.destroyed_ = true; });
  TellSceneChanged();
  doomed_.push_back(object);
  if (!inFrame_) FlushDestroyed();
}

void Engine::FlushDestroyed() {
  // OnDisable and OnDestroy may doom further objects, so rounds go on until the queue stays empty.
  while (!doomed_.empty()) {
    // Only the top-most doomed objects are removed; their subtrees go with them. Work this
    // out before freeing anything, since a doomed child dies with its doomed parent.
    std::vector<SceneObject*> tops;
    // With a child queued first and its parent second, the child's walk upwards meets the
    // destroyed parent, so only the parent enters tops.
    for (SceneObject* o : doomed_) {
      bool ancestorDoomed = false;
      for (SceneObject* p = o->parent_; p; p = p->parent_)
        if (p->destroyed_) ancestorDoomed = true;
      if (!ancestorDoomed && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);
    }
    doomed_.clear();
    // Holds the removed trees until the end of the round, so they are freed only after the
    // remaining behaviours have dropped their references to them.
    std::vector<std::unique_ptr<SceneObject>> removed;
    removed.reserve(tops.size());
    for (SceneObject* o : tops) removed.push_back(RemoveNow(*o));
    // What stays must not keep pointing at what goes: its reference fields become empty, as
    // if never set, and the code that reads them already copes with that.
    ReferenceMap gone;
    for (const auto& o : removed)
      ForEachInTree(*o, [&](SceneObject& g) {
        gone[&g] = nullptr;
        gone[&g.transform_] = nullptr;
        for (const auto& b : g.behaviours_) gone[b.get()] = nullptr;
      });
    // RemoveNow has already taken the doomed behaviours out of live_, so this reaches only those
    // that stay.
    for (Behaviour* b : live_) {
      // Most classes have no reference fields: ask once, not at every destruction.
      if (b->referenceFields_ < 0) b->referenceFields_ = builder_.HasReferences(*b) ? 1 : 0;
      if (b->referenceFields_ != 0) builder_.RemapReferences(*b, gone);
    }
  }
}

// OnDestroy goes only to behaviours that had Awake, and once at most: destroyed_ is set before the
// call. One that never woke is just marked.
void Engine::CallOnDestroy(SceneObject& object) {
  ForEachInTree(object, [&](SceneObject& o) {
    for (auto& b : o.behaviours_) {
      scheduler_.CancelAll(*b);
      if (b->awoken_ && !b->destroyed_) {
        b->destroyed_ = true;
        b->OnDestroy();
      }
      b->destroyed_ = true;
    }
  });
}

std::unique_ptr<SceneObject> Engine::RemoveNow(SceneObject& object) {
  // The object is already marked destroyed, so activeInHierarchy of the chain above tells
  // whether its behaviours were enabled.
  bool wasActive = true;
  // activeSelf_ is untouched by destruction. One inactive link in the chain means the tree was
  // already asleep and needs no OnDisable.
  for (SceneObject* o = &object; o; o = o->parent_)
    if (!o->activeSelf_) wasActive = false;
  if (wasActive) SleepTree(object);
  CallOnDestroy(object);
  // The systems hear of each object while it is still whole and linked, so they can look up its
  // components to let go of what they hold.
  ForEachInTree(object, [&](SceneObject& o) {
    for (EngineSystem* s : systems_) s->ObjectRemoved(o);
  });
  Unregister(object);
  TellSceneChanged();
  if (SceneObject* parent = object.parent_) return parent->DetachChild(&object);
  std::unique_ptr<SceneObject> owner;
  for (auto& r : roots_)
    if (r.get() == &object) owner = std::move(r);
  // Moving the owner out left a null entry in roots_, which other loops would dereference.
  std::erase_if(roots_, [](const auto& r) { return r == nullptr; });
  return owner;
}

void Engine::Unregister(SceneObject& object) {
  ForEachInTree(object, [&](SceneObject& o) {
    o.inScene_ = false;
    for (auto& b : o.behaviours_) b->inEngine_ = false;
  });
  // A flag rather than a set of the gone: objects come and go every frame among thousands.
  const auto isGone = [](const Behaviour* b) { return !b->inEngine_; };
  std::erase_if(live_, isGone);
  std::erase_if(unstarted_, isGone);
  std::erase_if(ticking_, isGone);
}

// FramePasses is asked here and the answer kept in passes_. A behaviour with no frame pass stays
// out of ticking_, so it costs RunPass nothing.
void Engine::Take(Behaviour& behaviour) {
  live_.push_back(&behaviour);
  behaviour.inEngine_ = true;
  behaviour.passes_ = behaviour.FramePasses();
  if (!behaviour.started_) unstarted_.push_back(&behaviour);
  if ((behaviour.passes_ & Behaviour::kFramePasses) != 0) ticking_.push_back(&behaviour);
}

// Builds a detached copy and notes in map which copy stands for which original object, transform
// and behaviour. No Awake runs here, and references inside the copies are left for the caller to
// remap.
std::unique_ptr<SceneObject> Engine::CloneTree(const SceneObject& original, ReferenceMap& map) const {
  auto copy = std::make_unique<SceneObject>(const_cast<Engine*>(this), original.name_);
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  copy->transform_.CopyLocalFrom(original.transform_);
  map[&original] = copy.get();
  map[&original.transform_] = &copy->transform_;
  for (const auto& b : original.behaviours_) {
    std::unique_ptr<Behaviour> c = b->Clone();
    c->object_ = copy.get();
    map[b.get()] = c.get();
    copy->behaviours_.push_back(std::move(c));
  }
  for (const auto& child : original.children_) {
    auto c = CloneTree(*child, map);
    c->parent_ = copy.get();
    copy->children_.push_back(std::move(c));
  }
  return copy;
}

SceneObject* Engine::Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                                 SceneObject* parent) {
  ReferenceMap map;
  std::unique_ptr<SceneObject> copy = CloneTree(original, map);
  // Only the top object is renamed: "Crate" becomes "Crate(Clone)", its children keep their names.
  copy->name_ += "(Clone)";
  // Remapping waits until the whole tree is copied, since a behaviour may refer to an object that
  // is cloned after it.
  ForEachInTree(*copy, [&](SceneObject& o) {
    for (auto& b : o.behaviours_) builder_.RemapReferences(*b, map);
  });
  SceneObject* placed = copy.get();
  if (parent) {
    copy->parent_ = parent;
    // The position and rotation asked for are in world space. Under an unturned, unscaled parent
    // at (10, 0, 0), a position of (12, 0, 0) becomes a local (2, 0, 0).
    copy->transform_.localPosition = parent->transform_.InverseTransformPoint(position);
    copy->transform_.localRotation = glm::normalize(glm::inverse(parent->transform_.rotation()) * rotation);
    parent->AddChild(std::move(copy));
  } else {
    copy->transform_.localPosition = position;
    copy->transform_.localRotation = rotation;
    AddRoot(std::move(copy));
  }
  return placed;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  for (const auto& root : roots_) {
    ForEachInTree(*root, [&](SceneObject& o) {
      // The walk cannot stop early, so the test on found keeps the first match in scene order.
      // Inactive objects are passed over.
      if (!found && o.tag_ == tag && o.activeInHierarchy() && !o.destroyed_) found = &o;
    });
    if (found) break;
  }
  return found;
}

// "Yard/Truck/Door" splits into the root "Yard" and the rest "Truck/Door". If several roots share
// the name, the next is tried when one lacks the rest. Inactive roots are searched too.
SceneObject* Engine::FindObject(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto& root : roots_)
    if (root->name_ == first && !root->destroyed_)
      if (SceneObject* o = root->FindChild(rest)) return o;
  return nullptr;
}

// ---- the frame ------------------------------------------------------------------------------

void Engine::SetTimeScale(float scale) {
  // A negative scale counts as 0, so game time never runs backwards. At 0 no new physics steps
  // fall due, but Update still runs, with a deltaTime of 0.
  time_.timeScale = scale < 0 ? 0 : scale;
}

void Engine::SetScreenSize(int width, int height) {
  input_.screenWidth = width;
  input_.screenHeight = height;
}

void Engine::RemoveSystem(EngineSystem* system) {
  std::erase(systems_, system);
}

// Refused, failed and opened requests are all recorded in urls_. The opener is given the target
// that the policy returned, which may differ from the url asked for.
bool Engine::OpenURL(const std::string& url) {
  UrlRecord record;
  record.url = url;
  UrlPolicy::Decision decision = urlPolicy_.Check(url);
  if (!decision.allowed) {
    record.reason = std::move(decision.reason);
    log_.Warning("url: refused " + Quoted(url) + ": " + record.reason);
  } else {
    record.target = std::move(decision.target);
    UrlOpener::Result result = urlOpener_->Open(record.target);
    record.outcome = result.outcome;
    const std::string shown =
        record.target == url ? Quoted(url) : Quoted(url) + " as " + Quoted(record.target);
    if (result.outcome == UrlOutcome::Failed) {
      record.reason = std::move(result.detail);
      log_.Warning("url: cannot open " + shown + ": " + record.reason);
    } else {
      log_.Info(std::string("url: ") + (result.outcome == UrlOutcome::Opened ? "opened " : "would open ") +
                shown + " (" + result.detail + ")");
    }
  }
  urls_.push_back(std::move(record));
  return urls_.back().opened();
}

std::vector<std::string> Engine::openedUrls() const {
  std::vector<std::string> opened;
  for (const UrlRecord& r : urls_)
    if (r.opened()) opened.push_back(r.url);
  return opened;
}

// Null brings back the offline service, so web_ can be used without a test; SetUrlOpener does the
// same for its opener.
void Engine::SetWebService(std::unique_ptr<WebService> web) {
  web_ = web ? std::move(web) : std::make_unique<OfflineWebService>(log_);
}

void Engine::SetUrlOpener(std::unique_ptr<UrlOpener> opener) {
  urlOpener_ = opener ? std::move(opener) : std::make_unique<HeadlessUrlOpener>();
}

void Engine::FlushStarts() {
  // A Start may activate objects whose behaviours then start in the same flush.
  for (int round = 0; round < 8; ++round) {
    bool any = false;
    // A Start may add behaviours to unstarted_, which would upset a loop over the list itself. The
    // newcomers get their turn in the next round; after eight rounds the rest wait for the next
    // flush.
    const std::vector<Behaviour*> snapshot = unstarted_;
    for (Behaviour* b : snapshot) {
      // Behaviours that are asleep or disabled stay in unstarted_ and get their Start once they
      // are active.
      if (b->started_ || !b->awoken_ || !b->isActiveAndEnabled()) continue;
      b->started_ = true;
      b->Start();
      any = true;
    }
    std::erase_if(unstarted_, [](const Behaviour* b) { return b->started_; });
    if (!any) break;
  }
}

// False means nothing was done and the Starts are left to the first frame. After true that frame
// does not repeat them, because started_ is set.
bool Engine::StartBeforeFirstFrame() {
  // What a frame does before its Starts: polls the openers and the transfers, applies a
  // scene change. With none of those to do, the Starts come out the same now.
  if (inFrame_ || hasPendingScene_ || web_->running() != 0 || !urls_.empty()) return false;
  FlushStarts();
  return true;
}

void Engine::RunPass(Pass pass) {
  const unsigned bit = pass == Pass::FixedUpdate  ? Behaviour::kFixedUpdate
                       : pass == Pass::Update     ? Behaviour::kUpdate
                       : pass == Pass::LateUpdate ? Behaviour::kLateUpdate
                                                  : Behaviour::kOnGui;
  // A behaviour added during the pass is not in the copy and waits for a later pass. Objects
  // destroyed meanwhile are freed only after the pass, so the copied pointers hold.
  const std::vector<Behaviour*> snapshot = ticking_;
  for (Behaviour* b : snapshot) {
    // Tested when its turn comes, so a behaviour disabled or destroyed earlier in the same pass is
    // skipped, and none is ticked before its Start.
    if (!(b->passes_ & bit) || !b->started_ || !b->isActiveAndEnabled()) continue;
    switch (pass) {
      case Pass::FixedUpdate:
        b->FixedUpdate();
        break;
      case Pass::Update:
        b->Update();
        break;
      case Pass::LateUpdate:
        b->LateUpdate();
        break;
      case Pass::OnGUI:
        b->OnGUI();
        break;
    }
  }
}

void Engine::RunFrame(float frameSeconds, const InputSnapshot& input) {
  inFrame_ = true;
  urlOpener_->Poll();
  web_->Poll();
  // The scene is swapped here because no behaviour of the old one is in the middle of a call.
  ApplyPendingScene();
  // These Starts still see the input and the clock of the previous frame, as both are updated
  // below.
  FlushStarts();

  input_ = input;
  if (frameSeconds < 0) frameSeconds = 0;
  time_.unscaledDeltaTime = frameSeconds;
  time_.unscaledTime += frameSeconds;
  // With a timeScale of 0.5, a frame of 0.02 s moves game time by 0.01 s and unscaled time by the
  // full 0.02 s.
  time_.deltaTime = frameSeconds * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
  for (EngineSystem* s : systems_) s->FrameInput();
  FlushDestroyed();

  // With a fixed step of 0.02 s, a frame of 0.05 s runs two steps and carries 0.01 s over; a
  // second such frame then has 0.06 s and runs three.
  accumulator_ += time_.deltaTime;
  int steps = 0;
  while (accumulator_ + kStepSlack >= time_.fixedDeltaTime) {
    // With the same step, a frame of 0.5 s runs 16 steps, and the remaining 0.18 s is dropped.
    if (steps == kMaxStepsPerFrame) {
      accumulator_ = 0;
      break;
    }
    accumulator_ -= time_.fixedDeltaTime;
    ++steps;
    FlushStarts();
    const float frameDelta = time_.deltaTime;
    // FixedUpdate code that reads deltaTime must get the length of the step; the frame's own value
    // is put back afterwards.
    time_.deltaTime = time_.fixedDeltaTime;
    time_.inFixedStep = true;
    RunPass(Pass::FixedUpdate);
    for (EngineSystem* s : systems_) s->PhysicsStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
    FlushDestroyed();
  }
  // The slack lets a step run slightly early, which can leave a tiny negative remainder.
  if (accumulator_ < 0) accumulator_ = 0;

  // Catches objects made during the physics steps. One made in Update gets its Start only next
  // frame, so it also misses this frame's LateUpdate.
  FlushStarts();
  RunPass(Pass::Update);
  // Timers and coroutines run after every Update and before LateUpdate, which therefore sees their
  // results.
  scheduler_.Tick(time_.time, time_.frameCount);
  FlushDestroyed();

  RunPass(Pass::LateUpdate);
  FlushDestroyed();

  for (EngineSystem* s : systems_) s->Draw();
  gui_.BeginPass(input_);
  RunPass(Pass::OnGUI);
  gui_.EndPass();
  for (EngineSystem* s : systems_) s->DrawGui();
  // inFrame_ stays set through this last flush, so a Destroy or LoadSceneNow called from an
  // OnDestroy is still queued.
  FlushDestroyed();
  inFrame_ = false;
}

}  // namespace haul
