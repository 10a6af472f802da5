// The contact and trigger calls. After each step the touching pairs are compared with the
// step before, and both sides of every pair that began, went on or ended are told.
#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "haul/core/Behaviour.h"
#include "haul/physics/Collision.h"

#include "physics/BulletMath.h"
#include "physics/PhysicsWorldImpl.h"

namespace haul {

namespace {

// A pair is touching only with a point this close or closer (metres).
constexpr float kTouchDistance = 0.01f;

// The objects whose behaviours hear a collider's calls: its own, and its body's when that is
// another.
std::array<SceneObject*, 2> Hearers(Collider& c, RigidBody* attached) {
  SceneObject* first = &c.object();
  return {first, attached && &attached->object() != first ? &attached->object() : nullptr};
}

// Whether a behaviour there has code for the calls: most touching pairs are kit resting on
// the ground, with nobody to tell.
bool AnyListens(Collider& c, RigidBody* attached, unsigned calls) {
  for (SceneObject* o : Hearers(c, attached)) {
    if (!o) continue;
    for (const auto& b : o->behaviours())
      if (b->passesCalled() & calls) return true;
  }
  return false;
}

template <class F>
void ForEachBehaviourTarget(Collider& c, RigidBody* attached, unsigned calls, F&& call) {
  std::vector<Behaviour*> targets;
  for (SceneObject* o : Hearers(c, attached)) {
    if (!o) continue;
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    targets.clear();
    for (const auto& b : o->behaviours())
      if (b->passesCalled() & calls) targets.push_back(b.get());
    for (Behaviour* b : targets)
      if (b->isActiveAndEnabled()) call(*b);
  }
}

}  // namespace

// Ends every touch of a collider that is leaving, calling the exits now.
void PhysicsWorld::Impl::EndTouches(ColliderRec* rec) {
  std::vector<Touch> ended;
  for (auto it = touching.begin(); it != touching.end();) {
    if (it->second.a == rec || it->second.b == rec) {
      ended.push_back(std::move(it->second));
      it = touching.erase(it);
    } else {
      ++it;
    }
  }
  for (Touch& t : ended) Deliver(t, Phase::Exit);
}

void PhysicsWorld::Impl::Events() {
  std::map<Key, Touch> now;
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > kTouchDistance) continue;
      ColliderRec* a = ChildCollider(m->getBody0(), pt.m_index0);
      ColliderRec* b = ChildCollider(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b || (a->trigger && b->trigger) || (!a->attached && !b->attached)) continue;
      bool flip = a->id > b->id;
      if (flip) std::swap(a, b);
      Touch& t = now[{a->id, b->id}];
      t.a = a;
      t.b = b;
      t.trigger = a->trigger || b->trigger;
      if (t.trigger) continue;
      // The library's normal points from its second body to its first.
      Vec3 normal = FromBt(pt.m_normalWorldOnB);
      if (flip) normal = -normal;
      t.contacts.push_back({FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f), normal, a->c,
                            b->c, float(pt.getDistance())});
    }
  }
  std::vector<std::pair<Touch, Phase>> calls;
  for (auto& [key, t] : now) {
    auto it = touching.find(key);
    calls.emplace_back(t, it == touching.end() ? Phase::Enter : Phase::Stay);
  }
  for (auto& [key, t] : touching)
    if (!now.count(key)) calls.emplace_back(t, Phase::Exit);
  touching = std::move(now);
  for (auto& [t, phase] : calls) Deliver(t, phase);
}

void PhysicsWorld::Impl::Deliver(const Touch& t, Phase phase) {
  if (t.trigger) {
    auto side = [&](ColliderRec& self, Collider& other) {
      ForEachBehaviourTarget(*self.c, self.attached, Behaviour::kTriggerCalls, [&](Behaviour& b) {
        if (phase == Phase::Enter)
          b.OnTriggerEnter(other);
        else if (phase == Phase::Stay)
          b.OnTriggerStay(other);
        else
          b.OnTriggerExit(other);
      });
    };
    side(*t.a, *t.b->c);
    side(*t.b, *t.a->c);
    return;
  }
  auto side = [&](ColliderRec& self, ColliderRec& other, bool flip) {
    if (!AnyListens(*self.c, self.attached, Behaviour::kCollisionCalls)) return;
    Collision col;
    col.collider = other.c;
    col.rigidbody = other.attached;
    col.object = &other.c->object();
    col.name = col.object->name();
    const BodyRec* sb = BodyOf(self.attached);
    const BodyRec* ob = BodyOf(other.attached);
    // Velocities at the first contact point, as they were before the step resolved it.
    const Vec3 at = t.contacts.empty() ? Vec3(0) : t.contacts.front().point;
    auto pointVelocity = [&](const BodyRec* r) {
      if (!r) return Vec3(0);
      return t.contacts.empty() ? r->preVel : r->preVel + glm::cross(r->preAngVel, at - r->preCentre);
    };
    col.relativeVelocity = pointVelocity(sb) - pointVelocity(ob);
    if (phase != Phase::Exit) {
      col.contacts = t.contacts;
      if (flip)
        for (ContactPoint& c : col.contacts) {
          c.normal = -c.normal;
          std::swap(c.thisCollider, c.otherCollider);
        }
    }
    ForEachBehaviourTarget(*self.c, self.attached, Behaviour::kCollisionCalls, [&](Behaviour& b) {
      if (phase == Phase::Enter)
        b.OnCollisionEnter(col);
      else if (phase == Phase::Stay)
        b.OnCollisionStay(col);
      else
        b.OnCollisionExit(col);
    });
  };
  side(*t.a, *t.b, false);
  side(*t.b, *t.a, true);
}

}  // namespace haul
