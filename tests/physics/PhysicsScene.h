/*
 * Gives the physics tests their common tools: boxes and a ground built in code, a way to advance
 * by whole physics steps, and a behaviour that records the callbacks it gets. Tests build a scene,
 * attach an EventLog where they want to listen, call Steps and then look at the log.
 */
#pragma once

#include <string>
#include <vector>

#include "haul/core/Engine.h"
#include "haul/physics/BoxCollider.h"
#include "haul/physics/Collider.h"
#include "haul/physics/Collision.h"
#include "haul/physics/RigidBody.h"
#include "haul/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace haul::testing {

// Objects for physical scenarios, built in code.
inline SceneObject* AddBox(TestWorld& w, const std::string& name, Vec3 position, Vec3 size, float mass,
                           SceneObject* parent = nullptr) {
  SceneObject* o = w.engine().CreateObject(name, parent);
  o->transform().localPosition = position;
  // Without a positive mass there is no RigidBody: the box stays fixed, or becomes part of the
  // body of a parent that has one.
  if (mass > 0) o->AddComponent<RigidBody>()->mass = mass;
  o->AddComponent<BoxCollider>()->size = size;
  return o;
}

inline SceneObject* AddGround(TestWorld& w, float friction = 0.6f) {
  // The top face lies at y = -0.5 + 0.5 = 0, so a 1 m box rests with its centre at 0.5.
  SceneObject* g = AddBox(w, "Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200), 0);
  g->GetComponent<BoxCollider>()->friction = friction;
  return g;
}

// Runs whole physics steps through the engine's frame.
inline void Steps(TestWorld& w, int n) {
  // One fixed step per frame, as long as the time scale is 1.
  w.Run(n, 0.02f);
}

// Writes down the physics calls a behaviour gets.
class EventLog : public BehaviourOf<EventLog> {
 public:
  std::vector<std::string> calls;
  std::vector<Collision> enters;
  int count(const std::string& call) const {
    int n = 0;
    // Compares whole strings, so the event and the name must both match exactly.
    for (const auto& c : calls) n += c == call;
    return n;
  }
  void OnCollisionEnter(const Collision& c) override {
    calls.push_back("CollisionEnter " + c.name);
    enters.push_back(c);
  }
  void OnCollisionStay(const Collision& c) override { calls.push_back("CollisionStay " + c.name); }
  void OnCollisionExit(const Collision& c) override { calls.push_back("CollisionExit " + c.name); }
  void OnTriggerEnter(const Collider& c) override { calls.push_back("TriggerEnter " + c.object().name()); }
  void OnTriggerStay(const Collider& c) override { calls.push_back("TriggerStay " + c.object().name()); }
  void OnTriggerExit(const Collider& c) override { calls.push_back("TriggerExit " + c.object().name()); }
};

}  // namespace haul::testing
