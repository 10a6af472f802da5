#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "haul/core/Behaviour.h"
#include "haul/core/Transform.h"

namespace haul {

class Engine;

// Originals to their copies (scene objects, transforms, behaviours) while a tree is copied:
// reference fields of the copied behaviours are pointed at the copies through it.
using ReferenceMap = std::unordered_map<const void*, void*>;

// An object of a scene: a name, a tag, an active flag, a transform, behaviours, children.
// The parent owns its children; the engine owns the scene's root objects.
class SceneObject {
 public:
  SceneObject(Engine* engine, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // One of 32 layers (0 to 31), for queries that look at some layers only (ray casts with a
  // layer mask). Scene files write it as "layer"; 0 by default.
  static constexpr std::int32_t kLayers = 32;
  std::int32_t layer() const { return layer_; }
  void SetLayer(std::int32_t layer) { layer_ = layer < 0 || layer >= kLayers ? 0 : layer; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every object above it. Kept up to date as activity and parents change:
  // every behaviour asks it for every call of every frame.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation wakes behaviours that never woke and enables them; deactivation disables
  // them and ends their routines and repeats, for this object and its active descendants.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  SceneObject* AddChild(std::unique_ptr<SceneObject> child);
  std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
  // A child by a "/"-separated path of names below this object; "" is the object itself.
  SceneObject* FindChild(std::string_view path) const;
  // Names from the scene root joined by "/".
  std::string Path() const;

  Behaviour* AddBehaviour(std::unique_ptr<Behaviour> behaviour);
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddBehaviour(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    return out;
  }
  // This object's components first, then each child's, depth first in child order.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }

  Engine* engine() const { return engine_; }
  bool destroyed() const { return destroyed_; }

 private:
  friend class Engine;
  // Works activeInHierarchy out again for this object and everything below it.
  void RefreshActivity();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    for (const auto& c : children_) c->CollectInChildren(out, includeInactive);
  }

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::int32_t layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool inScene_ = false;  // set by the engine while the object belongs to the running scene
  SceneObject* parent_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  std::vector<std::unique_ptr<SceneObject>> children_;
};

}  // namespace haul
