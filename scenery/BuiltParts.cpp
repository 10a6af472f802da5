/*
 * Hands out an owner's child objects of one name, reusing those found at construction before
 * creating more; parts not taken are switched off when the helper is destroyed.
 */
#include "scenery/BuiltParts.h"

#include <haul/core/Engine.h>

namespace scenery {

BuiltParts::BuiltParts(haul::SceneObject& owner, std::string name) : owner_(owner), name_(std::move(name)) {
  for (const auto& child : owner_.children())
    if (child->name() == name_) existing_.push_back(child.get());
}

BuiltParts::~BuiltParts() {
  // When more parts were taken than existed, used_ is past the end and nothing is switched off.
  for (std::size_t i = used_; i < existing_.size(); ++i) existing_[i]->SetActive(false);
}

haul::SceneObject& BuiltParts::Next() {
  haul::SceneObject* part = nullptr;
  if (used_ < existing_.size()) {
    part = existing_[used_];
    part->SetActive(true);
  } else if (owner_.engine()) {
    part = owner_.engine()->CreateObject(name_, &owner_);
  } else {
    part = owner_.AddChild(std::make_unique<haul::SceneObject>(nullptr, name_));
  }
  ++used_;
  haul::Transform& t = part->transform();
  t.localPosition = haul::Vec3(0);
  t.localRotation = haul::Quat(1, 0, 0, 0);
  t.localScale = haul::Vec3(1);
  return *part;
}

}  // namespace scenery
