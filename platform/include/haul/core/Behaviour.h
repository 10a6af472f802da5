#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "haul/core/Routine.h"
#include "haul/core/Scheduler.h"

namespace haul {

class Collider;
class Engine;
class SceneObject;
class Transform;
struct Collision;

// The base of every component on a scene object: the game's behaviours and the platform's
// own components (screen pictures, texts, bodies...) alike.
//
// Life cycle
// - Awake: once, when the object is first active in the hierarchy. For a scene being loaded
//   that is after the whole scene is built and every reference field is resolved, so Awake
//   may follow references. An object that starts inactive gets Awake when it is first
//   activated. Awake runs even if the behaviour itself is disabled.
// - OnEnable / OnDisable: each time the behaviour becomes (or stops being) active and enabled.
// - Start: once, before the first frame call, at the start of the frame pass or of the fixed
//   steps following the moment the behaviour became active and enabled. Every Awake of a
//   loaded scene runs before any Start.
// - Each frame (see Engine): FixedUpdate per physics step, Update, timed repeats and routines,
//   LateUpdate, OnGUI. Only behaviours that are enabled, on active objects, and started get
//   these calls; a disabled behaviour's repeats skip their calls and its routines wait.
// - Deactivating the object, destroying it, or a scene change ends the behaviour's routines
//   and repeats. OnDestroy runs when the object (or the behaviour) is really removed; then
//   every reference field of the behaviours that stay which pointed at the object, at an
//   object below it, or at one of their transforms or behaviours, is emptied.
// Copies made by Engine::Instantiate start with none of this state: a copy gets its own Awake.
class Behaviour {
 public:
  Behaviour() = default;
  virtual ~Behaviour() = default;
  Behaviour& operator=(const Behaviour&) = delete;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // The name this class has in scene files; set by the component registry.
  const std::string& typeName() const { return typeName_; }
  void SetTypeName(std::string name) { typeName_ = std::move(name); }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics events, after the physics step, on the collider's object and on its body's
  // object. Collisions: begin, every step while touching, end. Triggers: the other collider
  // on entering, every step while overlapping, on leaving (or when either side goes away).
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(const Collider& /*other*/) {}
  virtual void OnTriggerStay(const Collider& /*other*/) {}
  virtual void OnTriggerExit(const Collider& /*other*/) {}

  // A copy carrying the fields but none of the life-cycle state; see BehaviourOf.
  virtual std::unique_ptr<Behaviour> Clone() const = 0;

  // The frame's calls this class has code of its own for: the engine makes only those, so
  // the many behaviours that only hold data (colliders, meshes) cost a frame nothing. The
  // contact and trigger calls count too: every step has touching pairs among thousands.
  enum FramePass : unsigned {
    kFixedUpdate = 1,
    kUpdate = 2,
    kLateUpdate = 4,
    kOnGui = 8,
    kCollisionCalls = 16,
    kTriggerCalls = 32,
    kEveryPass = 63
  };
  static constexpr unsigned kFramePasses = kFixedUpdate | kUpdate | kLateUpdate | kOnGui;
  virtual unsigned FramePasses() const { return kEveryPass; }
  // What `Derived` itself (with the classes between it and Behaviour) overrides.
  template <class Derived>
  static constexpr unsigned OwnFramePasses() {
    using Inherited = void (Behaviour::*)();
    using Touched = void (Behaviour::*)(const Collision&);
    using Crossed = void (Behaviour::*)(const Collider&);
    return (std::is_same_v<decltype(&Derived::FixedUpdate), Inherited> ? 0u : kFixedUpdate) |
           (std::is_same_v<decltype(&Derived::Update), Inherited> ? 0u : kUpdate) |
           (std::is_same_v<decltype(&Derived::LateUpdate), Inherited> ? 0u : kLateUpdate) |
           (std::is_same_v<decltype(&Derived::OnGUI), Inherited> ? 0u : kOnGui) |
           (std::is_same_v<decltype(&Derived::OnCollisionEnter), Touched> &&
                    std::is_same_v<decltype(&Derived::OnCollisionStay), Touched> &&
                    std::is_same_v<decltype(&Derived::OnCollisionExit), Touched>
                ? 0u
                : kCollisionCalls) |
           (std::is_same_v<decltype(&Derived::OnTriggerEnter), Crossed> &&
                    std::is_same_v<decltype(&Derived::OnTriggerStay), Crossed> &&
                    std::is_same_v<decltype(&Derived::OnTriggerExit), Crossed>
                ? 0u
                : kTriggerCalls);
  }
  // The calls of OwnFramePasses the engine and the physics world make to this behaviour.
  unsigned passesCalled() const { return passes_; }

  // Timed repeats run `call` first after `firstDelay` game seconds, then every `interval`.
  // `name` identifies the repeat for CancelInvoke, as a method name would.
  void InvokeRepeating(std::string name, float firstDelay, float interval, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;

  Scheduler::RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(Scheduler::RoutineId id);
  void StopAllCoroutines();

 protected:
  // Copies fields only: the copy is not attached and has not woken or started.
  Behaviour(const Behaviour& other) : enabled_(other.enabled_), typeName_(other.typeName_) {}

 private:
  friend class SceneObject;
  friend class Engine;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
  bool destroyed_ = false;
  bool inEngine_ = false;             // on the engine's lists
  std::int8_t referenceFields_ = -1;  // whether its class has reference fields; -1 not asked yet
  unsigned passes_ = kEveryPass;      // FramePasses(), asked once when the engine takes it
  std::string typeName_;
};

// Gives a behaviour class its Clone through its copy constructor.
template <class Derived>
class BehaviourOf : public Behaviour {
 public:
  std::unique_ptr<Behaviour> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  // Only for this very class: one derived from it may have code of its own.
  unsigned FramePasses() const override {
    return typeid(*this) == typeid(Derived) ? OwnFramePasses<Derived>() : kEveryPass;
  }
};

}  // namespace haul
