#pragma once

// The physics world's insides, shared by the files it is split into: the records it keeps for
// the scene's physics components, and the simulation they are built into.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include "haul/core/Engine.h"
#include "haul/core/SceneObject.h"
#include "haul/physics/Collider.h"
#include "haul/physics/Collision.h"
#include "haul/physics/ConfigurableJoint.h"
#include "haul/physics/PhysicsComponent.h"
#include "haul/physics/PhysicsWorld.h"
#include "haul/physics/RigidBody.h"
#include "haul/physics/WheelCollider.h"

#include "physics/BulletMath.h"

namespace haul {

// Broadphase groups: what may pair with what.
constexpr int kGroupStatic = 1;
constexpr int kGroupDynamic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupTrigger = 8;

inline Vec3 LossyScale(const SceneObject& o) {
  Vec3 s(1, 1, 1);
  for (const SceneObject* p = &o; p; p = p->parent()) s *= p->transform().localScale;
  return glm::abs(s);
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
  // The transform's world making when the pose above was taken (0: look again): thousands
  // of fixed bodies never move, and their poses need not be worked out every step.
  std::uint64_t poseMaking = 0;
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
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    // A part the caller does not want leaves the nearest hit so far as it was.
    if (accept && !accept(r.m_collisionObject, part)) return m_closestHitFraction;
    child = part;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  const btCollisionObject* ignore_;
  bool triggers_;
  int child = 0;
  // Which parts of a body (the collision object and the child of its compound) may be hit;
  // empty: all of them.
  std::function<bool(const btCollisionObject*, int)> accept;
};

struct PhysicsWorld::Impl {
  explicit Impl(Engine& e, PhysicsWorld& self);
  ~Impl();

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

  // Rays asked again of a world that has not changed since: a frame without a physics step
  // asks what the frame before asked (every wheel looks for the ground every frame). Only
  // the library's world counts, which changes only in a step, a sync or a removal.
  struct KeptRay {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 0};
    float maxDistance = 0;
    bool includeTriggers = false;
    const RigidBody* ignoring = nullptr;
    bool found = false;
    RaycastHit hit;
  };
  static constexpr std::size_t kKeptRays = 64;
  std::vector<KeptRay> keptRays;
  void WorldChanged() { keptRays.clear(); }

  struct Touch {
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // as seen from a
  };
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  std::map<Key, Touch> touching;

  enum class Phase { Enter, Stay, Exit };

  // ---- records (PhysicsWorld.cpp) -----------------------------------------------------------

  void Stamp(PhysicsComponent& c, void* record);
  BodyRec* BodyOf(RigidBody* rb);
  void Clear();
  void RemoveHolder(BodyRec* rec);
  void RemoveCollider(ColliderRec* rec);
  void RemoveJoint(JointRec* rec);
  void RemoveWheel(WheelRec* rec);
  void RemoveBody(BodyRec* rec);

  // ---- the scene walk (PhysicsWorld.cpp) ----------------------------------------------------

  BodyRec* EnsureBody(RigidBody& rb);
  void EnsureCollider(Collider& c, BodyRec* body);
  void EnsureWheel(WheelCollider& w, BodyRec* body);
  void EnsureJoint(ConfigurableJoint& j, BodyRec* body);

  // The physics components of each scene object. Behaviours are only ever added to an
  // object, never taken away one by one, so only the new ones need looking at.
  struct ObjectComponents {
    std::size_t looked = 0;
    const Behaviour* first = nullptr;  // tells a new object at a freed one's address apart
    std::vector<PhysicsComponent*> components;
  };
  std::unordered_map<const SceneObject*, ObjectComponents> objectComponents;

  const std::vector<PhysicsComponent*>& ComponentsOf(const SceneObject& o);
  void Walk(SceneObject& o, BodyRec* body);
  void Sync();
  // The records are brought up to date by walking the whole scene only after the engine said
  // the scene changed (or a collider became a trigger or stopped being one); otherwise the
  // walk would find them as they are.
  bool walkNeeded = true;
  void WalkScene();

  // ---- building simulation objects (PhysicsWorld.cpp) ---------------------------------------

  btTransform ObjectFrame(const BodyRec& rec) const;
  void Build(BodyRec& rec);
  void ApplyBodyFields(BodyRec& rec, bool force);

  // ---- ray casts (PhysicsWorld.cpp) ---------------------------------------------------------

  bool CastRay(RayCallback& cb);
  ColliderRec* ChildCollider(const btCollisionObject* o, int child) const;

  // ---- joints (JointConstraints.cpp) --------------------------------------------------------

  void DropConstraint(JointRec& j);
  void UpdateJoint(JointRec& j);

  // ---- wheels (WheelModel.cpp) --------------------------------------------------------------

  void CastWheel(WheelRec& wr);
  void DriveWheel(WheelRec& wr, float dt);
  void PoseWheel(WheelRec& wr, float dt);

  // ---- the step (PhysicsWorld.cpp) ----------------------------------------------------------

  void PushPoses();
  void ApplyForces(BodyRec& b);
  void Step(float dt);

  // ---- contacts and triggers (ContactEvents.cpp) --------------------------------------------

  void EndTouches(ColliderRec* rec);
  void Events();
  void Deliver(const Touch& t, Phase phase);
};

}  // namespace haul
