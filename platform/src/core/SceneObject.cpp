/*
 * Keeps a tree in which each object owns its children and behaviours and caches whether it and its
 * ancestors are all active. Changes to the active flag or the parent link run RefreshActivity,
 * which carries the result down the subtree. The engine hears of changes only while the object is
 * in a scene and has an engine.
 */
#include "haul/core/SceneObject.h"

#include <algorithm>

#include "haul/core/Engine.h"

namespace haul {

SceneObject::SceneObject(Engine* engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::RefreshActivity() {
  // Reads the parent's cached flag, so a parent must be refreshed before its children; the
  // recursion goes top down for that reason.
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  for (const auto& c : children_) c->RefreshActivity();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  RefreshActivity();
  // Below an inactive parent the effective state stays off either way, so there is nothing to
  // report.
  if (!parentActive || !inScene_ || !engine_) return;
  if (active)
    engine_->ObjectActivated(*this);
  else
    engine_->ObjectDeactivated(*this);
}

SceneObject* SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
  SceneObject* c = child.get();
  c->parent_ = this;
  c->RefreshActivity();
  children_.push_back(std::move(child));
  if (inScene_ && engine_) engine_->ObjectAttached(*c);
  return c;
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<SceneObject> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  // With no parent left, only the object's own flag counts.
  out->RefreshActivity();
  return out;
}

// Takes one name per round, and the first child of that name wins: "a/b" finds child a, then its
// child b. An empty path gives this object.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const SceneObject* next = nullptr;
    for (const auto& c : current->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Behaviour* SceneObject::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
  Behaviour* b = behaviour.get();
  b->object_ = this;
  behaviours_.push_back(std::move(behaviour));
  if (inScene_ && engine_) engine_->BehaviourAdded(*this, *b);
  return b;
}

}  // namespace haul
