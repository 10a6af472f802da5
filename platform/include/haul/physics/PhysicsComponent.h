#pragma once

#include <typeinfo>

#include "haul/core/Behaviour.h"

namespace haul {

class PhysicsWorld;

// The common base of the physics components. The physics world finds them by walking the
// scene (again whenever the engine says the scene changed) and keeps its own record of each;
// the component only remembers which world has it and where its record is.
class PhysicsComponent : public Behaviour {
 public:
  enum class Kind { Body, Collider, Wheel, Joint };

  explicit PhysicsComponent(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }
  // The world simulating this component; null until a physics step has seen it.
  PhysicsWorld* world() const { return world_; }

 protected:
  // Copies start outside any world.
  PhysicsComponent(const PhysicsComponent& other) : Behaviour(other), kind_(other.kind_) {}

 private:
  friend class PhysicsAccess;
  Kind kind_;
  PhysicsWorld* world_ = nullptr;
  void* record_ = nullptr;
};

// Gives a physics component class its Clone through its copy constructor.
template <class Derived, class Base>
class PhysicsComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Behaviour> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  unsigned FramePasses() const override {
    return typeid(*this) == typeid(Derived) ? Behaviour::OwnFramePasses<Derived>() : Behaviour::kEveryPass;
  }
};

}  // namespace haul
