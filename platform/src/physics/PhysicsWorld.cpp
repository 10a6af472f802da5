#include "haul/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include "haul/physics/BoxCollider.h"
#include "haul/physics/CapsuleCollider.h"
#include "haul/physics/Collision.h"
#include "haul/physics/ConfigurableJoint.h"
#include "haul/physics/CylinderCollider.h"
#include "haul/physics/SphereCollider.h"

#include "physics/BulletMath.h"
#include "physics/PhysicsAccess.h"

namespace haul {

namespace {

// One precision for the whole build: the distribution's library is single precision, and a
// mismatch between its build and ours would corrupt every object it hands back.
static_assert(sizeof(btScalar) == 4, "the physics library is built in single precision");

// A pair is touching only with a point this close or closer (metres).
constexpr float kTouchDistance = 0.01f;

// Broadphase groups: what may pair with what.
constexpr int kGroupStatic = 1;
constexpr int kGroupDynamic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupTrigger = 8;

Vec3 LossyScale(const SceneObject& o) {
  Vec3 s(1, 1, 1);
  for (const SceneObject* p = &o; p; p = p->parent()) s *= p->transform().localScale;
  return glm::abs(s);
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Vec3 scale) {
  const float maxScale = std::max(scale.x, std::max(scale.y, scale.z));
  switch (c.shape()) {
    case Collider::Shape::Box: {
      const Vec3 half = glm::abs(static_cast<const BoxCollider&>(c).size) * scale * 0.5f;
      return std::make_unique<btBoxShape>(ToBt(glm::max(half, Vec3(0.005f))));
    }
    case Collider::Shape::Sphere:
      return std::make_unique<btSphereShape>(
          std::max(0.005f, std::abs(static_cast<const SphereCollider&>(c).radius) * maxScale));
    case Collider::Shape::Capsule: {
      const auto& k = static_cast<const CapsuleCollider&>(c);
      const float r = std::max(0.005f, std::abs(k.radius) * maxScale);
      const float h = std::max(0.0f, std::abs(k.height) * maxScale - 2 * r);
      if (k.direction == ColliderAxis::X) return std::make_unique<btCapsuleShapeX>(r, h);
      if (k.direction == ColliderAxis::Z) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
    case Collider::Shape::Cylinder: {
      const auto& k = static_cast<const CylinderCollider&>(c);
      const float r = std::max(0.005f, std::abs(k.radius) * maxScale);
      const float h = std::max(0.005f, std::abs(k.height) * maxScale * 0.5f);
      if (k.direction == ColliderAxis::X) return std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
      if (k.direction == ColliderAxis::Z) return std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
      return std::make_unique<btCylinderShape>(btVector3(r, h, r));
    }
  }
  return nullptr;
}

struct ColliderRec;

// One object in the simulation: a rigid body with the compound of its colliders, or a fixed
// collider, or a trigger (which always stands alone so it never pushes).
struct BodyRec {
  enum class Kind { Dynamic, Kinematic, Static, Trigger };
  Kind kind = Kind::Static;
  RigidBody* rb = nullptr;        // Dynamic and Kinematic
  ColliderRec* own = nullptr;     // Static and Trigger: their one collider
  SceneObject* object = nullptr;  // whose transform it follows
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRec*> children;  // found by this pass of the scene walk
  std::vector<ColliderRec*> built;     // in the compound now
  std::int64_t seen = -1;
  bool inWorld = false;
  bool needsBuild = true;
  // What was last given to or read from the simulation, to tell the game's changes apart.
  Vec3 lastPos{0, 0, 0};
  Quat lastRot{1, 0, 0, 0};
  Vec3 com{0, 0, 0};
  Vec3 vel{0, 0, 0};
  Vec3 angVel{0, 0, 0};
  float mass = 0, drag = -1, angDrag = -1;
  bool kinematic = false, freeze = false, gravity = true;
  Vec3 preVel{0, 0, 0};     // before the step, for relative velocities
  Vec3 preAngVel{0, 0, 0};  // rad/s, likewise
  Vec3 preCentre{0, 0, 0};  // the centre of mass then
  int groundedWheels = 0;
};

struct ColliderRec {
  Collider* c = nullptr;
  std::uint64_t id = 0;
  BodyRec* holder = nullptr;
  RigidBody* attached = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  bool trigger = false;
  std::int64_t seen = -1;
  float friction = 0.6f;
  float bounciness = 0;
};

struct WheelRec {
  WheelCollider* w = nullptr;
  BodyRec* body = nullptr;
  std::int64_t seen = -1;
  bool hit = false;
  float hitDistance = 0;
  Vec3 hitPoint{0, 0, 0}, hitNormal{0, 0, 0};
  BodyRec* ground = nullptr;
  ColliderRec* groundCollider = nullptr;
  Vec3 origin{0, 0, 0}, up{0, 1, 0};
  Quat rotation{1, 0, 0, 0};
  float lastSteer = 0, lastBrake = 0;
};

struct JointRec {
  ConfigurableJoint* j = nullptr;
  BodyRec* body = nullptr;
  BodyRec* connected = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> c;
  std::int64_t seen = -1;
  JointMotion motion[6] = {};
  float limits[6] = {};
  bool applied = false;
};

bool SameMotionSettings(const JointRec& r, const JointMotion m[6], const float l[6]) {
  if (!r.applied) return false;
  for (int i = 0; i < 6; ++i)
    if (r.motion[i] != m[i] || r.limits[i] != l[i]) return false;
  return true;
}

// Friction of two surfaces is their average (a box holds on a bed as a player expects),
// bounciness the larger. Called for every new contact point; it only reads the records.
bool CombineSurfaces(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                     const btCollisionObjectWrapper* w1, int, int) {
  const auto* a = static_cast<const ColliderRec*>(w0->getCollisionShape()->getUserPointer());
  const auto* b = static_cast<const ColliderRec*>(w1->getCollisionShape()->getUserPointer());
  if (a && b) {
    cp.m_combinedFriction = 0.5f * (a->friction + b->friction);
    cp.m_combinedRestitution = std::max(a->bounciness, b->bounciness);
  }
  return true;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* ignore, bool triggers)
      : ClosestRayResultCallback(from, to), ignore_(ignore), triggers_(triggers) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == ignore_ || proxy->m_collisionFilterGroup == 0) return false;
    if (!triggers_ && (proxy->m_collisionFilterGroup & kGroupTrigger)) return false;
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  const btCollisionObject* ignore_;
  bool triggers_;
  int child = 0;
};

struct LineCollector : btIDebugDraw {
  std::vector<PhysicsWorld::DebugLine>* out = nullptr;
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    out->push_back(
        {FromBt(from), FromBt(to), Color{float(color.x()), float(color.y()), float(color.z()), 1}});
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int) override {}
  int getDebugMode() const override {
    return DBG_DrawWireframe | DBG_DrawConstraints | DBG_DrawConstraintLimits;
  }
};

template <class F>
void ForEachBehaviourTarget(Collider& c, RigidBody* attached, F&& call) {
  SceneObject* first = &c.object();
  SceneObject* second = attached && &attached->object() != first ? &attached->object() : nullptr;
  for (SceneObject* o : {first, second}) {
    if (!o) continue;
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    std::vector<Behaviour*> targets;
    for (const auto& b : o->behaviours()) targets.push_back(b.get());
    for (Behaviour* b : targets)
      if (b->isActiveAndEnabled()) call(*b);
  }
}

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(Engine& e, PhysicsWorld& self)
      : engine(e),
        owner(self),
        dispatcher(&config),
        world(&dispatcher, &broadphase, &solver, &config),
        placeholder(0.01f) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Fixed colliders keep their bounds until the world moves them itself.
    world.setForceUpdateAllAabbs(false);
    btContactSolverInfo& info = world.getSolverInfo();
    // A trailer twice the truck's mass on a tight hitch needs more passes than the default.
    info.m_numIterations = 30;
    info.m_splitImpulse = 1;
    gContactAddedCallback = &CombineSurfaces;
  }

  ~Impl() { Clear(); }

  Engine& engine;
  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btSphereShape placeholder;  // the shape of a body without colliders, which touches nothing

  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<std::unique_ptr<WheelRec>> wheels;
  std::vector<std::unique_ptr<JointRec>> joints;
  std::uint64_t nextColliderId = 1;
  std::int64_t epoch = 0;
  std::int64_t steps = 0;

  struct Touch {
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // as seen from a
  };
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  std::map<Key, Touch> touching;

  // ---- records ------------------------------------------------------------------------------

  void Stamp(PhysicsComponent& c, void* record) {
    PhysicsAccess::World(c) = record ? &owner : nullptr;
    PhysicsAccess::Record(c) = record;
  }

  BodyRec* BodyOf(RigidBody* rb) { return rb ? static_cast<BodyRec*>(PhysicsAccess::Record(*rb)) : nullptr; }

  void Clear() {
    for (auto& j : joints)
      if (j->c) world.removeConstraint(j->c.get());
    for (auto& b : bodies)
      if (b->inWorld) world.removeRigidBody(b->body.get());
    for (auto& j : joints) Stamp(*j->j, nullptr);
    for (auto& w : wheels) Stamp(*w->w, nullptr);
    for (auto& c : colliders) {
      Stamp(*c->c, nullptr);
      PhysicsAccess::Attached(*c->c) = nullptr;
    }
    for (auto& b : bodies)
      if (b->rb) Stamp(*b->rb, nullptr);
    objectComponents.clear();
    joints.clear();
    wheels.clear();
    bodies.clear();
    colliders.clear();
    touching.clear();
  }

  // Ends every touch of a collider that is leaving, calling the exits now.
  void EndTouches(ColliderRec* rec) {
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

  void RemoveHolder(BodyRec* rec) {
    if (rec->inWorld) world.removeRigidBody(rec->body.get());
    rec->inWorld = false;
    std::erase_if(bodies, [&](const auto& b) { return b.get() == rec; });
  }

  void RemoveCollider(ColliderRec* rec) {
    EndTouches(rec);
    BodyRec* holder = rec->holder;
    Stamp(*rec->c, nullptr);
    PhysicsAccess::Attached(*rec->c) = nullptr;
    if (holder && holder->own == rec) {
      RemoveHolder(holder);
    } else if (holder) {
      std::erase(holder->children, rec);
      if (std::find(holder->built.begin(), holder->built.end(), rec) != holder->built.end()) {
        std::erase(holder->built, rec);
        Build(*holder);  // the compound must not keep a shape that is about to go
      }
    }
    std::erase_if(colliders, [&](const auto& c) { return c.get() == rec; });
  }

  void DropConstraint(JointRec& j) {
    if (!j.c) return;
    world.removeConstraint(j.c.get());
    j.c.reset();
    j.applied = false;
  }

  void RemoveJoint(JointRec* rec) {
    DropConstraint(*rec);
    Stamp(*rec->j, nullptr);
    std::erase_if(joints, [&](const auto& j) { return j.get() == rec; });
  }

  void RemoveWheel(WheelRec* rec) {
    Stamp(*rec->w, nullptr);
    std::erase_if(wheels, [&](const auto& w) { return w.get() == rec; });
  }

  void RemoveBody(BodyRec* rec) {
    std::vector<JointRec*> gone;
    for (auto& j : joints) {
      if (j->body == rec) {
        gone.push_back(j.get());
      } else if (j->connected == rec) {
        DropConstraint(*j);
        j->connected = nullptr;
        j->j->connectedBody = nullptr;  // the joint goes back to holding against the world
      }
    }
    for (JointRec* j : gone) RemoveJoint(j);
    std::vector<WheelRec*> wheelsGone;
    for (auto& w : wheels)
      if (w->body == rec) wheelsGone.push_back(w.get());
    for (WheelRec* w : wheelsGone) RemoveWheel(w);
    for (auto& w : wheels)
      if (w->ground == rec) w->ground = nullptr, w->groundCollider = nullptr;
    std::vector<ColliderRec*> parts;
    for (auto& c : colliders)
      if (c->holder == rec || (rec->rb && c->attached == rec->rb)) parts.push_back(c.get());
    rec->built.clear();  // no rebuild of a body that is going
    rec->children.clear();
    for (ColliderRec* c : parts) {
      if (c->holder == rec) c->holder = nullptr;
      RemoveCollider(c);
    }
    if (rec->rb) Stamp(*rec->rb, nullptr);
    RemoveHolder(rec);
  }

  // ---- the scene walk -----------------------------------------------------------------------

  BodyRec* EnsureBody(RigidBody& rb) {
    auto* rec = static_cast<BodyRec*>(PhysicsAccess::Record(rb));
    if (!rec) {
      auto owned = std::make_unique<BodyRec>();
      rec = owned.get();
      rec->rb = &rb;
      rec->object = &rb.object();
      rec->kind = rb.isKinematic ? BodyRec::Kind::Kinematic : BodyRec::Kind::Dynamic;
      bodies.push_back(std::move(owned));
      Stamp(rb, rec);
    }
    if (rec->seen != epoch) rec->children.clear();
    rec->seen = epoch;
    return rec;
  }

  void EnsureCollider(Collider& c, BodyRec* body) {
    auto* rec = static_cast<ColliderRec*>(PhysicsAccess::Record(c));
    RigidBody* attached = body ? body->rb : nullptr;
    if (rec && (rec->attached != attached || rec->trigger != c.isTrigger)) {
      RemoveCollider(rec);
      rec = nullptr;
    }
    if (!rec) {
      auto owned = std::make_unique<ColliderRec>();
      rec = owned.get();
      rec->c = &c;
      rec->id = nextColliderId++;
      rec->attached = attached;
      rec->trigger = c.isTrigger;
      rec->shape = MakeShape(c, LossyScale(c.object()));
      rec->shape->setUserPointer(rec);
      colliders.push_back(std::move(owned));
      Stamp(c, rec);
      PhysicsAccess::Attached(c) = attached;
      if (!body || c.isTrigger) {
        auto holder = std::make_unique<BodyRec>();
        holder->kind = c.isTrigger ? BodyRec::Kind::Trigger : BodyRec::Kind::Static;
        holder->own = rec;
        holder->object = &c.object();
        holder->children.push_back(rec);
        rec->holder = holder.get();
        bodies.push_back(std::move(holder));
      } else {
        rec->holder = body;
      }
    }
    rec->seen = epoch;
    rec->friction = c.friction;
    rec->bounciness = c.bounciness;
    if (rec->holder == body && body) body->children.push_back(rec);
    if (rec->holder->own == rec) rec->holder->seen = epoch;
  }

  void EnsureWheel(WheelCollider& w, BodyRec* body) {
    auto* rec = static_cast<WheelRec*>(PhysicsAccess::Record(w));
    if (!rec) {
      auto owned = std::make_unique<WheelRec>();
      rec = owned.get();
      rec->w = &w;
      wheels.push_back(std::move(owned));
      Stamp(w, rec);
    }
    rec->body = body;
    rec->seen = epoch;
  }

  void EnsureJoint(ConfigurableJoint& j, BodyRec* body) {
    auto* rec = static_cast<JointRec*>(PhysicsAccess::Record(j));
    if (!rec) {
      auto owned = std::make_unique<JointRec>();
      rec = owned.get();
      rec->j = &j;
      joints.push_back(std::move(owned));
      Stamp(j, rec);
    }
    if (rec->body != body) DropConstraint(*rec);
    rec->body = body;
    rec->seen = epoch;
  }

  // The physics components of each scene object. Behaviours are only ever added to an
  // object, never taken away one by one, so only the new ones need looking at.
  struct ObjectComponents {
    std::size_t looked = 0;
    const Behaviour* first = nullptr;  // tells a new object at a freed one's address apart
    std::vector<PhysicsComponent*> components;
  };
  std::unordered_map<const SceneObject*, ObjectComponents> objectComponents;

  const std::vector<PhysicsComponent*>& ComponentsOf(const SceneObject& o) {
    ObjectComponents& c = objectComponents[&o];
    const Behaviour* first = o.behaviours().empty() ? nullptr : o.behaviours().front().get();
    if (c.looked > o.behaviours().size() || (c.looked > 0 && c.first != first)) c = ObjectComponents{};
    c.first = first;
    for (; c.looked < o.behaviours().size(); ++c.looked)
      if (auto* pc = dynamic_cast<PhysicsComponent*>(o.behaviours()[c.looked].get()))
        c.components.push_back(pc);
    return c.components;
  }

  void Walk(SceneObject& o, BodyRec* body) {
    if (!o.activeSelf() || o.destroyed()) return;
    BodyRec* own = nullptr;
    const std::vector<PhysicsComponent*>& components = ComponentsOf(o);
    for (PhysicsComponent* pc : components)
      if (pc->kind() == PhysicsComponent::Kind::Body) {
        own = EnsureBody(static_cast<RigidBody&>(*pc));
        body = own;
        break;
      }
    for (PhysicsComponent* pc : components) {
      if (!pc->enabled()) continue;
      switch (pc->kind()) {
        case PhysicsComponent::Kind::Collider:
          EnsureCollider(static_cast<Collider&>(*pc), body);
          break;
        case PhysicsComponent::Kind::Wheel:
          if (body) EnsureWheel(static_cast<WheelCollider&>(*pc), body);
          break;
        case PhysicsComponent::Kind::Joint:
          if (own) EnsureJoint(static_cast<ConfigurableJoint&>(*pc), own);
          break;
        case PhysicsComponent::Kind::Body:
          break;
      }
    }
    for (std::size_t i = 0; i < o.children().size(); ++i) Walk(*o.children()[i], body);
  }

  void Sync() {
    ++epoch;
    for (std::size_t i = 0; i < engine.roots().size(); ++i) Walk(*engine.roots()[i], nullptr);
    std::vector<BodyRec*> goneBodies;
    for (auto& b : bodies)
      if (b->rb && b->seen != epoch) goneBodies.push_back(b.get());
    for (BodyRec* b : goneBodies) RemoveBody(b);
    std::vector<ColliderRec*> goneColliders;
    for (auto& c : colliders)
      if (c->seen != epoch) goneColliders.push_back(c.get());
    for (ColliderRec* c : goneColliders) RemoveCollider(c);
    std::vector<WheelRec*> goneWheels;
    for (auto& w : wheels)
      if (w->seen != epoch) goneWheels.push_back(w.get());
    for (WheelRec* w : goneWheels) RemoveWheel(w);
    std::vector<JointRec*> goneJoints;
    for (auto& j : joints)
      if (j->seen != epoch) goneJoints.push_back(j.get());
    for (JointRec* j : goneJoints) RemoveJoint(j);

    for (auto& b : bodies) {
      if (b->rb) {
        const bool kinematic = b->rb->isKinematic;
        if (kinematic != (b->kind == BodyRec::Kind::Kinematic)) {
          b->kind = kinematic ? BodyRec::Kind::Kinematic : BodyRec::Kind::Dynamic;
          b->needsBuild = true;
        }
        if (b->rb->centerOfMass != b->com || b->children != b->built) b->needsBuild = true;
        if (b->kind == BodyRec::Kind::Dynamic && b->rb->mass != b->mass) b->needsBuild = true;
      }
      if (b->needsBuild) Build(*b);
    }
  }

  // ---- building simulation objects ----------------------------------------------------------

  btTransform ObjectFrame(const BodyRec& rec) const {
    const Transform& t = rec.object->transform();
    const Quat r = t.rotation();
    const Vec3 com = rec.rb ? rec.rb->centerOfMass : Vec3(0);
    return ToBt(t.position() + r * com, r);
  }

  void Build(BodyRec& rec) {
    rec.needsBuild = false;
    if (rec.inWorld) world.removeRigidBody(rec.body.get());
    rec.inWorld = false;
    const bool dynamic = rec.kind == BodyRec::Kind::Dynamic;
    rec.com = rec.rb ? rec.rb->centerOfMass : Vec3(0);
    rec.built = rec.children;

    auto compound = std::make_unique<btCompoundShape>(false, int(rec.built.size()));
    if (rec.own) {
      const Collider& c = *rec.own->c;
      compound->addChildShape(
          btTransform(btQuaternion::getIdentity(), ToBt(c.center * LossyScale(c.object()))),
          rec.own->shape.get());
    } else {
      const Transform& bt = rec.object->transform();
      const Quat inv = glm::inverse(bt.rotation());
      const Vec3 origin = bt.position();
      for (ColliderRec* c : rec.built) {
        const Transform& ct = c->c->object().transform();
        const Vec3 p = inv * (ct.TransformPoint(c->c->center) - origin) - rec.com;
        compound->addChildShape(ToBt(p, glm::normalize(inv * ct.rotation())), c->shape.get());
      }
    }
    btCollisionShape* shape = rec.built.empty() && !rec.own ? static_cast<btCollisionShape*>(&placeholder)
                                                            : static_cast<btCollisionShape*>(compound.get());
    const float mass = dynamic ? std::max(1e-4f, rec.rb->mass) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
      if (shape == &placeholder)
        inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
      else
        compound->calculateLocalInertia(mass, inertia);
    }
    if (!rec.body) {
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      info.m_friction = 0.6f;
      rec.body = std::make_unique<btRigidBody>(info);
      rec.body->setUserPointer(&rec);
      rec.body->setWorldTransform(ObjectFrame(rec));
      rec.body->setInterpolationWorldTransform(rec.body->getWorldTransform());
      if (rec.rb) {
        rec.body->setLinearVelocity(ToBt(rec.rb->velocity));
        rec.body->setAngularVelocity(ToBt(rec.rb->angularVelocity));
      }
    } else {
      rec.body->setCollisionShape(shape);
      rec.body->setMassProps(mass, inertia);
    }
    rec.compound = std::move(compound);
    rec.body->updateInertiaTensor();

    int flags = rec.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    int group = kGroupStatic, mask = kGroupDynamic | kGroupTrigger;
    switch (rec.kind) {
      case BodyRec::Kind::Dynamic:
        group = kGroupDynamic;
        mask = kGroupStatic | kGroupDynamic | kGroupKinematic | kGroupTrigger;
        rec.body->forceActivationState(ACTIVE_TAG);
        rec.body->activate(true);
        break;
      case BodyRec::Kind::Kinematic:
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        group = kGroupKinematic;
        mask = kGroupDynamic | kGroupTrigger;
        rec.body->forceActivationState(DISABLE_DEACTIVATION);
        break;
      case BodyRec::Kind::Static:
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        break;
      case BodyRec::Kind::Trigger:
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        group = kGroupTrigger;
        mask = kGroupStatic | kGroupDynamic | kGroupKinematic;
        rec.body->forceActivationState(DISABLE_DEACTIVATION);
        break;
    }
    if (shape == &placeholder) group = mask = 0;
    rec.body->setCollisionFlags(flags);
    rec.body->setSleepingThresholds(0.05f, 0.05f);
    world.addRigidBody(rec.body.get(), group, mask);
    rec.inWorld = true;
    if (rec.rb) {
      ApplyBodyFields(rec, true);
      rec.mass = rec.rb->mass;
      rec.kinematic = rec.kind == BodyRec::Kind::Kinematic;
    }
    const Transform& t = rec.object->transform();
    rec.lastPos = t.position();
    rec.lastRot = t.rotation();
  }

  void ApplyBodyFields(BodyRec& rec, bool force) {
    RigidBody& rb = *rec.rb;
    btRigidBody& body = *rec.body;
    if (force || rb.drag != rec.drag || rb.angularDrag != rec.angDrag) {
      // Drag is a rate per second; the library loses (1 − damping) per second of motion.
      body.setDamping(1.0f - std::exp(-std::max(0.0f, rb.drag)),
                      1.0f - std::exp(-std::max(0.0f, rb.angularDrag)));
      rec.drag = rb.drag;
      rec.angDrag = rb.angularDrag;
    }
    if (force || rb.freezeRotation != rec.freeze) {
      body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
      if (rb.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
      rec.freeze = rb.freezeRotation;
    }
    if (force || rb.useGravity != rec.gravity) {
      int flags = body.getFlags();
      if (rb.useGravity)
        flags &= ~BT_DISABLE_WORLD_GRAVITY;
      else
        flags |= BT_DISABLE_WORLD_GRAVITY;
      body.setFlags(flags);
      body.setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
      rec.gravity = rb.useGravity;
    }
    if (rec.kind != BodyRec::Kind::Dynamic) return;
    if (force || rb.velocity != rec.vel) {
      body.setLinearVelocity(ToBt(rb.velocity));
      body.activate(true);
    }
    if (force || rb.angularVelocity != rec.angVel) {
      body.setAngularVelocity(ToBt(rb.angularVelocity));
      body.activate(true);
    }
    rec.vel = rb.velocity;
    rec.angVel = rb.angularVelocity;
  }

  // ---- joints -------------------------------------------------------------------------------

  void UpdateJoint(JointRec& j) {
    ConfigurableJoint& cj = *j.j;
    BodyRec* connected = BodyOf(cj.connectedBody);
    if (connected == j.body || (connected && !connected->inWorld)) connected = nullptr;
    if (!j.body->inWorld || j.body->kind != BodyRec::Kind::Dynamic) {
      DropConstraint(j);
      return;
    }
    if (connected != j.connected || (j.c && connected && &j.c->getRigidBodyB() != connected->body.get())) {
      DropConstraint(j);
      j.connected = connected;
    }
    if (!j.c) {
      // The frame at the anchor, in the body's (centre of mass) frame, axes the object's.
      const Vec3 anchor = cj.anchor * LossyScale(cj.object()) - j.body->com;
      const btTransform frameA(btQuaternion::getIdentity(), ToBt(anchor));
      if (connected) {
        // The frame on the connected body is where the anchor stands now: no jump.
        const btTransform frameB =
            connected->body->getWorldTransform().inverse() * j.body->body->getWorldTransform() * frameA;
        j.c =
            std::make_unique<btGeneric6DofSpring2Constraint>(*j.body->body, *connected->body, frameA, frameB);
      } else {
        // Held against the world where it stands. The library's one-body form makes the
        // given body its second, so the frame is the body's.
        j.c = std::make_unique<btGeneric6DofSpring2Constraint>(*j.body->body, frameA);
      }
      for (int i = 0; i < 6; ++i) {
        j.c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, i);
        j.c->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, i);
      }
      world.addConstraint(j.c.get(), true);
      j.applied = false;
    }
    const JointMotion motion[6] = {cj.xMotion,        cj.yMotion,        cj.zMotion,
                                   cj.angularXMotion, cj.angularYMotion, cj.angularZMotion};
    const float limits[6] = {cj.linearLimit.limit,   cj.lowAngularXLimit.limit, cj.highAngularXLimit.limit,
                             cj.angularYLimit.limit, cj.angularZLimit.limit,    0};
    if (SameMotionSettings(j, motion, limits)) return;
    j.c->calculateTransforms();
    btVector3 lo, hi;
    j.c->getLinearLowerLimit(lo);
    j.c->getLinearUpperLimit(hi);
    for (int i = 0; i < 3; ++i) {
      if (j.applied && j.motion[i] == motion[i] && j.limits[0] == limits[0]) continue;
      switch (motion[i]) {
        case JointMotion::Locked: {
          const float now = float(j.c->getRelativePivotPosition(i));
          lo[i] = now;
          hi[i] = now;
          break;
        }
        case JointMotion::Limited:
          lo[i] = -std::abs(cj.linearLimit.limit);
          hi[i] = std::abs(cj.linearLimit.limit);
          break;
        case JointMotion::Free:
          lo[i] = 1;
          hi[i] = -1;
          break;
      }
    }
    j.c->setLinearLowerLimit(lo);
    j.c->setLinearUpperLimit(hi);
    btVector3 alo, ahi;
    j.c->getAngularLowerLimit(alo);
    j.c->getAngularUpperLimit(ahi);
    const float rad = 3.14159265f / 180.0f;
    const float lowLimit[3] = {cj.lowAngularXLimit.limit, -std::abs(cj.angularYLimit.limit),
                               -std::abs(cj.angularZLimit.limit)};
    const float highLimit[3] = {cj.highAngularXLimit.limit, std::abs(cj.angularYLimit.limit),
                                std::abs(cj.angularZLimit.limit)};
    for (int i = 0; i < 3; ++i) {
      const bool limitsSame = j.applied && j.limits[1] == limits[1] && j.limits[2] == limits[2] &&
                              j.limits[3] == limits[3] && j.limits[4] == limits[4];
      if (j.applied && j.motion[3 + i] == motion[3 + i] && limitsSame) continue;
      switch (motion[3 + i]) {
        case JointMotion::Locked: {
          const float now = float(j.c->getAngle(i));
          alo[i] = now;
          ahi[i] = now;
          break;
        }
        case JointMotion::Limited:
          alo[i] = std::min(lowLimit[i], highLimit[i]) * rad;
          ahi[i] = std::max(lowLimit[i], highLimit[i]) * rad;
          if (!j.connected) {
            // Held against the world, the library measures the world's turn against the body.
            const float low = alo[i];
            alo[i] = -ahi[i];
            ahi[i] = -low;
          }
          if (i == 1) alo[i] = std::max(alo[i], -85 * rad), ahi[i] = std::min(ahi[i], 85 * rad);
          break;
        case JointMotion::Free:
          alo[i] = 1;
          ahi[i] = -1;
          break;
      }
    }
    j.c->setAngularLowerLimit(alo);
    j.c->setAngularUpperLimit(ahi);
    std::copy(motion, motion + 6, j.motion);
    std::copy(limits, limits + 6, j.limits);
    j.applied = true;
    j.body->body->activate(true);
    if (connected) connected->body->activate(true);
  }

  // ---- wheels -------------------------------------------------------------------------------

  bool CastRay(RayCallback& cb) {
    world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    return cb.hasHit();
  }

  ColliderRec* ChildCollider(const btCollisionObject* o, int child) const {
    const auto* rec = static_cast<const BodyRec*>(o->getUserPointer());
    if (!rec) return nullptr;
    if (rec->own) return rec->own;
    if (child < 0 || child >= int(rec->built.size())) child = 0;
    if (rec->built.empty() || !rec->compound) return nullptr;
    return static_cast<ColliderRec*>(rec->compound->getChildShape(child)->getUserPointer());
  }

  void CastWheel(WheelRec& wr) {
    WheelCollider& w = *wr.w;
    const Transform& t = w.transform();
    wr.rotation = t.rotation();
    wr.up = wr.rotation * Vec3(0, 1, 0);
    wr.origin = t.TransformPoint(w.center);
    const float length = std::max(0.0f, w.suspensionDistance) + std::max(0.01f, w.radius);
    const btVector3 from = ToBt(wr.origin), to = ToBt(wr.origin - wr.up * length);
    RayCallback cb(from, to, wr.body->body.get(), false);
    wr.hit = CastRay(cb);
    wr.ground = nullptr;
    wr.groundCollider = nullptr;
    if (!wr.hit) return;
    wr.hitDistance = float(cb.m_closestHitFraction) * length;
    wr.hitPoint = FromBt(cb.m_hitPointWorld);
    wr.hitNormal = glm::normalize(FromBt(cb.m_hitNormalWorld));
    wr.ground = static_cast<BodyRec*>(cb.m_collisionObject->getUserPointer());
    wr.groundCollider = ChildCollider(cb.m_collisionObject, cb.child);
    ++wr.body->groundedWheels;
  }

  static float EffectiveMass(const btRigidBody& body, const btVector3& rel, const btVector3& dir) {
    const btVector3 rxd = rel.cross(dir);
    const float inv = float(body.getInvMass() + rxd.dot(body.getInvInertiaTensorWorld() * rxd));
    return inv > 0 ? 1.0f / inv : 0.0f;
  }

  void DriveWheel(WheelRec& wr, float dt) {
    WheelCollider& w = *wr.w;
    BodyRec& b = *wr.body;
    const float r = std::max(0.01f, w.radius);
    const float travel = std::max(0.0f, w.suspensionDistance);
    const float inertia = std::max(1e-3f, 0.5f * std::max(0.1f, w.mass) * r * r);
    float spin = PhysicsAccess::Spin(w);
    const bool dynamic = b.kind == BodyRec::Kind::Dynamic;
    const Quat steer = glm::angleAxis(glm::radians(w.steerAngle), Vec3(0, 1, 0));
    const Vec3 forward = wr.rotation * steer * Vec3(0, 0, 1);
    WheelHit& hit = PhysicsAccess::Hit(w);

    // A wheel being driven or steered keeps its body awake.
    if (dynamic && (w.motorTorque != 0 || w.steerAngle != wr.lastSteer || w.brakeTorque != wr.lastBrake))
      b.body->activate(true);
    wr.lastSteer = w.steerAngle;
    wr.lastBrake = w.brakeTorque;

    // Motor, then bearing damping (implicit, so it cannot overshoot), then the brake, which
    // at most stops the wheel and keeps what it has left to hold it still.
    spin += dt * w.motorTorque / inertia;
    spin /= 1.0f + dt * std::max(0.0f, w.wheelDampingRate) / inertia;
    const float brakeStep = std::max(0.0f, w.brakeTorque) * dt / inertia;
    float brakeLeft = 0;  // N·m the brake can still hold the stopped wheel with
    bool held = false;
    if (w.brakeTorque > 0 && std::abs(spin) <= brakeStep) {
      brakeLeft = std::max(0.0f, w.brakeTorque) - std::abs(spin) * inertia / dt;
      spin = 0;
      held = true;
    } else if (w.brakeTorque > 0) {
      spin -= std::copysign(brakeStep, spin);
    }

    if (!wr.hit) {
      hit = WheelHit{};
      PhysicsAccess::Grounded(w) = false;
      PhysicsAccess::Compression(w) = 0;
      PhysicsAccess::Spin(w) = spin;
      return;
    }

    const Vec3 n = wr.hitNormal;
    const float compression = std::clamp(travel - (wr.hitDistance - r), 0.0f, travel);
    btRigidBody& body = *b.body;
    const btVector3 relBody = ToBt(wr.hitPoint) - body.getCenterOfMassPosition();
    Vec3 v = FromBt(body.getVelocityInLocalPoint(relBody));
    btRigidBody* ground =
        wr.ground && wr.ground->kind == BodyRec::Kind::Dynamic ? wr.ground->body.get() : nullptr;
    btVector3 relGround(0, 0, 0);
    if (wr.ground && wr.ground->body) {
      relGround = ToBt(wr.hitPoint) - wr.ground->body->getCenterOfMassPosition();
      v -= FromBt(wr.ground->body->getVelocityInLocalPoint(relGround));
    }
    const float compressionSpeed = -glm::dot(v, wr.up);
    const JointSpring& s = w.suspensionSpring;
    const float load =
        std::max(0.0f, s.spring * (compression - std::clamp(s.targetPosition, 0.0f, 1.0f) * travel) +
                           s.damper * compressionSpeed);

    Vec3 fwd = forward - n * glm::dot(forward, n);
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd)
                                   : glm::normalize(glm::cross(wr.rotation * Vec3(1, 0, 0), n));
    const Vec3 side = glm::cross(n, fwd);
    const float vLong = glm::dot(v, fwd);
    const float vLat = glm::dot(v, side);
    float forwardSlip = 0, sidewaysSlip = 0;
    WheelCollider::Slip(spin * r, vLong, vLat, forwardSlip, sidewaysSlip);

    float fLong = 0, fLat = 0;
    if (dynamic) {
      const int shared = std::max(1, b.groundedWheels);
      const float mLong = EffectiveMass(body, relBody, ToBt(fwd)) / float(shared);
      const float mLat = EffectiveMass(body, relBody, ToBt(side)) / float(shared);
      const Vec3 g = b.gravity ? FromBt(world.getGravity()) : Vec3(0);
      // Gravity pulls the whole body, through its centre of mass: each wheel holds its share
      // of all of it, not of the effective mass at its contact, or a parked body creeps.
      const float share = (body.getInvMass() > 0 ? 1.0f / float(body.getInvMass()) : 0.0f) / float(shared);
      const float gLong = share * glm::dot(g, fwd), gLat = share * glm::dot(g, side);
      auto grip = [&](const WheelFrictionCurve& c, float slip) {
        // Below the extremum the tyre holds as well as it can at its peak: the force is what
        // stops the slide this step, so it neither creeps nor jitters.
        const float k = std::abs(slip) <= c.extremumSlip ? c.extremumValue * c.stiffness : c.Evaluate(slip);
        return std::max(0.0f, k) * load;
      };
      const float gripLong = grip(w.forwardFriction, forwardSlip);
      const float gripLat = grip(w.sidewaysFriction, sidewaysSlip);
      // Each wheel takes half of its share of the slide per step: the wheels of one body
      // push through each other's contact points, and taking it all would overshoot.
      constexpr float kTake = 0.5f;
      fLat = mLat > 0 ? std::clamp(-mLat * kTake * vLat / dt - gLat, -gripLat, gripLat) : 0;
      bool locked = false;
      if (held && mLong > 0) {
        const float f = std::clamp(-mLong * kTake * vLong / dt - gLong, -gripLong, gripLong);
        if (std::abs(f) * r <= brakeLeft) {
          fLong = f;
          locked = true;
        }
      }
      if (!locked) {
        // The force that makes the tyre roll with the ground this step, wheel and body both
        // giving way.
        const float denom = dt * (r * r / inertia + (mLong > 0 ? 1.0f / mLong : 0.0f));
        const float needed = (kTake * (spin * r - vLong) - (mLong > 0 ? gLong / mLong : 0.0f) * dt) / denom;
        fLong = std::clamp(needed, -gripLong, gripLong);
      }
      // Grip is shared between rolling and cornering.
      const float ex = gripLong > 0 ? fLong / gripLong : 0, ey = gripLat > 0 ? fLat / gripLat : 0;
      const float e = std::sqrt(ex * ex + ey * ey);
      if (e > 1) {
        fLong /= e;
        fLat /= e;
      }
      if (!locked) spin -= fLong * r * dt / inertia;
      if (held && locked) spin = 0;
      // The load pushes along the ground's normal: along the suspension it would lean on the
      // ground's slope whenever the body pitches, and the tyres would have to fight it.
      const Vec3 force = n * load + fwd * fLong + side * fLat;
      body.applyForce(ToBt(force), relBody);
      if (ground) {
        ground->applyForce(ToBt(-force), relGround);
        ground->activate(true);
      }
    } else {
      spin = vLong / r;
    }

    PhysicsAccess::Spin(w) = spin;
    PhysicsAccess::Compression(w) = compression;
    PhysicsAccess::Grounded(w) = true;
    hit.point = wr.hitPoint;
    hit.normal = n;
    hit.forwardDir = fwd;
    hit.sidewaysDir = side;
    hit.force = load;
    hit.forwardSlip = forwardSlip;
    hit.sidewaysSlip = sidewaysSlip;
    hit.collider = wr.groundCollider ? wr.groundCollider->c : nullptr;
  }

  void PoseWheel(WheelRec& wr, float dt) {
    WheelCollider& w = *wr.w;
    const Transform& t = w.transform();
    const Quat rot = t.rotation();
    const Vec3 up = rot * Vec3(0, 1, 0);
    const float travel = std::max(0.0f, w.suspensionDistance);
    float& angle = PhysicsAccess::SpinAngle(w);
    angle = std::fmod(angle + PhysicsAccess::Spin(w) * dt, 6.2831853f);
    PhysicsAccess::PosePosition(w) =
        t.TransformPoint(w.center) - up * (travel - PhysicsAccess::Compression(w));
    PhysicsAccess::PoseRotation(w) = rot * glm::angleAxis(glm::radians(w.steerAngle), Vec3(0, 1, 0)) *
                                     glm::angleAxis(angle, Vec3(1, 0, 0));
  }

  // ---- the step -----------------------------------------------------------------------------

  void PushPoses() {
    for (auto& bp : bodies) {
      BodyRec& b = *bp;
      if (!b.inWorld) continue;
      const Transform& t = b.object->transform();
      const Vec3 pos = t.position();
      const Quat rot = t.rotation();
      const bool moved = pos != b.lastPos || rot != b.lastRot;
      switch (b.kind) {
        case BodyRec::Kind::Dynamic:
          if (moved) {
            // The game placed the body: take the new pose as it is.
            b.body->setWorldTransform(ObjectFrame(b));
            b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
            b.body->activate(true);
          }
          break;
        case BodyRec::Kind::Kinematic:
        case BodyRec::Kind::Trigger:
          // Moved by its transform: the library works the velocity out of the two poses.
          if (moved) b.body->setWorldTransform(ObjectFrame(b));
          break;
        case BodyRec::Kind::Static:
          if (moved) {
            b.body->setWorldTransform(ObjectFrame(b));
            b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
            world.updateSingleAabb(b.body.get());
          }
          break;
      }
      b.lastPos = pos;
      b.lastRot = rot;
    }
  }

  void ApplyForces(BodyRec& b) {
    RigidBody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const float mass = std::max(1e-4f, rb.mass);
    bool any = false;
    for (const auto& f : PhysicsAccess::Forces(rb)) {
      const btVector3 rel = f.atPoint ? ToBt(f.point) - body.getCenterOfMassPosition() : btVector3(0, 0, 0);
      btVector3 v = ToBt(f.force);
      switch (f.mode) {
        case ForceMode::Force:
          body.applyForce(v, rel);
          break;
        case ForceMode::Acceleration:
          body.applyForce(v * mass, rel);
          break;
        case ForceMode::Impulse:
          body.applyImpulse(v, rel);
          break;
        case ForceMode::VelocityChange:
          body.applyImpulse(v * mass, rel);
          break;
      }
      any = true;
    }
    PhysicsAccess::Forces(rb).clear();
    Vec3& torque = PhysicsAccess::Torque(rb);
    Vec3& torqueImpulse = PhysicsAccess::TorqueImpulse(rb);
    if (torque != Vec3(0)) body.applyTorque(ToBt(torque)), any = true;
    if (torqueImpulse != Vec3(0)) body.applyTorqueImpulse(ToBt(torqueImpulse)), any = true;
    torque = Vec3(0);
    torqueImpulse = Vec3(0);
    if (any || PhysicsAccess::WakeRequested(rb)) body.activate(true);
    PhysicsAccess::WakeRequested(rb) = false;
  }

  void Step(float dt) {
    Sync();
    PushPoses();
    for (auto& b : bodies) {
      if (!b->inWorld) continue;
      b->groundedWheels = 0;
      if (b->rb) ApplyBodyFields(*b, false);
      if (b->kind == BodyRec::Kind::Dynamic) ApplyForces(*b);
      b->preVel = FromBt(b->body->getLinearVelocity());
      b->preAngVel = FromBt(b->body->getAngularVelocity());
      b->preCentre = FromBt(b->body->getCenterOfMassPosition());
    }
    for (auto& j : joints) UpdateJoint(*j);
    for (auto& w : wheels) CastWheel(*w);
    for (auto& w : wheels) DriveWheel(*w, dt);
    world.stepSimulation(dt, 0, dt);
    ++steps;
    for (auto& bp : bodies) {
      BodyRec& b = *bp;
      if (!b.rb || !b.inWorld) continue;
      const btTransform& wt = b.body->getWorldTransform();
      if (b.kind == BodyRec::Kind::Dynamic) {
        const Quat rot = glm::normalize(FromBt(wt.getRotation()));
        Transform& t = b.object->transform();
        t.SetRotation(rot);
        t.SetPosition(FromBt(wt.getOrigin()) - rot * b.com);
        b.lastPos = t.position();
        b.lastRot = t.rotation();
      }
      b.rb->velocity = b.vel = FromBt(b.body->getLinearVelocity());
      b.rb->angularVelocity = b.angVel = FromBt(b.body->getAngularVelocity());
      PhysicsAccess::Sleeping(*b.rb) = !b.body->isActive();
    }
    for (auto& w : wheels) PoseWheel(*w, dt);
    Events();
  }

  // ---- contacts and triggers ----------------------------------------------------------------

  enum class Phase { Enter, Stay, Exit };

  void Events() {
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

  void Deliver(const Touch& t, Phase phase) {
    if (t.trigger) {
      auto side = [&](ColliderRec& self, Collider& other) {
        ForEachBehaviourTarget(*self.c, self.attached, [&](Behaviour& b) {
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
      ForEachBehaviourTarget(*self.c, self.attached, [&](Behaviour& b) {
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
};

// ---- the world ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine, *this)) {}

PhysicsWorld::~PhysicsWorld() {
  impl_->engine.RemoveSystem(this);
}

PhysicsWorld* PhysicsWorld::Find(const Engine& engine) {
  for (EngineSystem* system : engine.systems())
    if (auto* w = dynamic_cast<PhysicsWorld*>(system)) return w;
  return nullptr;
}

Vec3 PhysicsWorld::gravity() const {
  return FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(Vec3 g) {
  impl_->world.setGravity(ToBt(g));
  for (auto& b : impl_->bodies)
    if (b->rb && b->rb->useGravity && b->body) b->body->setGravity(ToBt(g));
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           bool includeTriggers) {
  hit = RaycastHit{};
  if (glm::length(direction) < 1e-6f || !(maxDistance > 0)) return false;
  const Vec3 dir = glm::normalize(direction);
  const float length = std::min(maxDistance, 1e6f);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  RayCallback cb(from, to, nullptr, includeTriggers);
  if (!impl_->CastRay(cb)) return false;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  hit.distance = float(cb.m_closestHitFraction) * length;
  if (ColliderRec* c = impl_->ChildCollider(cb.m_collisionObject, cb.child)) {
    hit.collider = c->c;
    hit.rigidbody = c->attached;
  }
  return true;
}

std::uint64_t PhysicsWorld::StateHash() const {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  for (const auto& b : impl_->bodies) {
    if (!b->body) continue;
    const btTransform& t = b->body->getWorldTransform();
    const btVector3 o = t.getOrigin(), v = b->body->getLinearVelocity(), w = b->body->getAngularVelocity();
    const btQuaternion q = t.getRotation();
    const btScalar values[] = {o.x(), o.y(), o.z(), q.x(), q.y(), q.z(), q.w(),
                               v.x(), v.y(), v.z(), w.x(), w.y(), w.z()};
    mix(values, sizeof(values));
  }
  for (const auto& w : impl_->wheels) {
    const float spin = w->w->spin();
    mix(&spin, sizeof(spin));
  }
  return h;
}

std::int64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}

int PhysicsWorld::ScalarBytes() {
  return int(sizeof(btScalar));
}

std::vector<PhysicsWorld::DebugLine> PhysicsWorld::DebugLines() const {
  std::vector<DebugLine> lines;
  LineCollector drawer;
  drawer.out = &lines;
  impl_->world.setDebugDrawer(&drawer);
  impl_->world.debugDrawWorld();
  impl_->world.setDebugDrawer(nullptr);
  for (const auto& w : impl_->wheels) {
    const WheelCollider& wc = *w->w;
    const float length = std::max(0.0f, wc.suspensionDistance) + wc.radius;
    lines.push_back({w->origin, w->origin - w->up * length, Color{1, 1, 0, 1}});
  }
  return lines;
}

void PhysicsWorld::Sync() {
  impl_->Sync();
}

void PhysicsWorld::PhysicsStep(float seconds) {
  impl_->Step(seconds);
}

void PhysicsWorld::ObjectRemoved(SceneObject& object) {
  Impl& m = *impl_;
  m.objectComponents.erase(&object);
  for (const auto& b : object.behaviours()) {
    auto* pc = dynamic_cast<PhysicsComponent*>(b.get());
    if (!pc || pc->world() != this) continue;
    void* rec = PhysicsAccess::Record(*pc);
    if (!rec) continue;
    switch (pc->kind()) {
      case PhysicsComponent::Kind::Body:
        m.RemoveBody(static_cast<BodyRec*>(rec));
        break;
      case PhysicsComponent::Kind::Collider:
        m.RemoveCollider(static_cast<ColliderRec*>(rec));
        break;
      case PhysicsComponent::Kind::Wheel:
        m.RemoveWheel(static_cast<WheelRec*>(rec));
        break;
      case PhysicsComponent::Kind::Joint:
        m.RemoveJoint(static_cast<JointRec*>(rec));
        break;
    }
  }
  // Joints elsewhere may point at a body on this object that the world never took.
  for (auto& j : m.joints)
    if (j->j->connectedBody && &j->j->connectedBody->object() == &object) {
      m.DropConstraint(*j);
      j->connected = nullptr;
      j->j->connectedBody = nullptr;
    }
}

void PhysicsWorld::SceneUnloaded() {
  impl_->touching.clear();  // no exits: the whole scene goes at once
  impl_->Clear();
}

}  // namespace haul
