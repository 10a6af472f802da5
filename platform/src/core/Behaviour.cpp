/*
 * Connects a behaviour to the engine that runs it: timers and coroutines go to the engine's
 * scheduler under this behaviour as owner, stamped with the current game time. These calls reach
 * the engine through object_, so the behaviour must already sit on an object that has one.
 */
#include "haul/core/Behaviour.h"

#include "haul/core/Engine.h"
#include "haul/core/SceneObject.h"

namespace haul {

Transform& Behaviour::transform() const {
  return object_->transform();
}

Engine& Behaviour::engine() const {
  return *object_->engine();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // The flag changes even outside a scene; the engine is told only for objects in its scene, and
  // WakeTree reads the flag when the object wakes.
  enabled_ = enabled;
  if (object_ && object_->engine() && object_->engine()->InScene(*object_))
    object_->engine()->BehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && !object_->destroyed() && object_->activeInHierarchy();
}

void Behaviour::InvokeRepeating(std::string name, float firstDelay, float interval,
                                std::function<void()> call) {
  Engine& e = engine();
  e.scheduler().Repeat(*this, std::move(name), firstDelay, interval, std::move(call), e.time().time);
}

void Behaviour::CancelInvoke(const std::string& name) {
  engine().scheduler().CancelRepeat(*this, name);
}

bool Behaviour::IsInvoking(const std::string& name) const {
  return engine().scheduler().IsRepeating(*this, name);
}

Scheduler::RoutineId Behaviour::StartCoroutine(Routine routine) {
  Engine& e = engine();
  return e.scheduler().StartRoutine(*this, std::move(routine), e.time().time, e.time().frameCount);
}

// The id alone picks the routine; the owner is not passed on.
void Behaviour::StopCoroutine(Scheduler::RoutineId id) {
  engine().scheduler().StopRoutine(id);
}

void Behaviour::StopAllCoroutines() {
  engine().scheduler().CancelRoutines(*this);
}

}  // namespace haul
