// The physics world: the records it keeps for the scene's physics components, the scene walk
// that finds them, the simulation objects built from them, and the step. Joints, wheels and
// the contact and trigger calls live beside it, in files of their own.
#include "haul/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "haul/physics/BoxCollider.h"
#include "haul/physics/CapsuleCollider.h"
#include "haul/physics/Collision.h"
#include "haul/physics/ConfigurableJoint.h"
#include "haul/physics/CylinderCollider.h"
#include "haul/physics/SphereCollider.h"

#include "physics/BulletMath.h"
#include "physics/PhysicsAccess.h"
#include "physics/PhysicsWorldImpl.h"

namespace haul {

namespace {

// One precision for the whole build: the distribution's library is single precision, and a
// mismatch between its build and ours would corrupt every object it hands back.
static_assert(sizeof(btScalar) == 4, "the physics library is built in single precision");

// A capsule or cylinder stretches along its axis by that axis's scale, and its round section
// by the larger of the other two: a post scaled thin and tall stays a thin, tall post (taking
// the largest scale of all for the radius made a 7 m lamp post 3.5 m thick).
std::pair<float, float> AxialAndRadialScale(ColliderAxis axis, Vec3 scale) {
  // Signs are dropped because a mirrored object must not give a negative length. Scale (0.2, 7,
  // 0.3) along Y gives 7 for the axis and 0.3 for the round section.
  const Vec3 s = glm::abs(scale);
  if (axis == ColliderAxis::X) return {s.x, std::max(s.y, s.z)};
  if (axis == ColliderAxis::Z) return {s.z, std::max(s.x, s.y)};
  return {s.y, std::max(s.x, s.z)};
}

// The scale is baked into the shape here, when EnsureCollider makes the record; a later change of
// size or scale reaches the shape only when the record is made anew. The floor of 0.005 keeps a
// flat or zero-sized collider from giving a degenerate shape.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Vec3 scale) {
  const float maxScale = std::max(std::abs(scale.x), std::max(std::abs(scale.y), std::abs(scale.z)));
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
      const auto [axial, radial] = AxialAndRadialScale(k.direction, scale);
      const float r = std::max(0.005f, std::abs(k.radius) * radial);
      // The library's capsule height leaves out the two round caps. Height 2 with radius 0.5 gives
      // a middle part of 2 - 1 = 1, and a capsule shorter than its two caps becomes a plain
      // sphere.
      const float h = std::max(0.0f, std::abs(k.height) * axial - 2 * r);
      if (k.direction == ColliderAxis::X) return std::make_unique<btCapsuleShapeX>(r, h);
      if (k.direction == ColliderAxis::Z) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
    case Collider::Shape::Cylinder: {
      const auto& k = static_cast<const CylinderCollider&>(c);
      const auto [axial, radial] = AxialAndRadialScale(k.direction, scale);
      const float r = std::max(0.005f, std::abs(k.radius) * radial);
      // Cylinders take half extents, so a height of 2 gives 1 here.
      const float h = std::max(0.005f, std::abs(k.height) * axial * 0.5f);
      if (k.direction == ColliderAxis::X) return std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
      if (k.direction == ColliderAxis::Z) return std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
      return std::make_unique<btCylinderShape>(btVector3(r, h, r));
    }
  }
  return nullptr;
}

// Friction of two surfaces is their average (a box holds on a bed as a player expects),
// bounciness the larger. Called for every new contact point; it only reads the records.
bool CombineSurfaces(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                     const btCollisionObjectWrapper* w1, int, int) {
  // For a part of a compound the wrapper holds the child shape, whose user pointer EnsureCollider
  // set to its record. If either side has no record, the library's own values stand. Frictions 0.6
  // and 0.2 give 0.4, while bounciness 0 and 0.5 gives 0.5.
  const auto* a = static_cast<const ColliderRec*>(w0->getCollisionShape()->getUserPointer());
  const auto* b = static_cast<const ColliderRec*>(w1->getCollisionShape()->getUserPointer());
  if (a && b) {
    cp.m_combinedFriction = 0.5f * (a->friction + b->friction);
    cp.m_combinedRestitution = std::max(a->bounciness, b->bounciness);
  }
  return true;
}

// Gathers what the library draws as a list of lines. The vector must be set before the world
// draws, since drawLine writes through the pointer unchecked.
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

}  // namespace

PhysicsWorld::Impl::Impl(Engine& e, PhysicsWorld& self)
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
  // Overlaps are pushed apart through a separate velocity that is not kept, so bodies that start a
  // step inside each other do not fly off with added speed.
  info.m_splitImpulse = 1;
  // This hook is global to the library, not to one world, and it runs only for objects that carry
  // the custom material flag, which Build sets.
  gContactAddedCallback = &CombineSurfaces;
}

PhysicsWorld::Impl::~Impl() {
  Clear();
}

// ---- records --------------------------------------------------------------------------------

void PhysicsWorld::Impl::Stamp(PhysicsComponent& c, void* record) {
  // World and record are set together, so a component has both or neither. A null record takes the
  // component out of the world.
  PhysicsAccess::World(c) = record ? &owner : nullptr;
  PhysicsAccess::Record(c) = record;
}

// Null comes back both for no body and for a body that has no record yet.
BodyRec* PhysicsWorld::Impl::BodyOf(RigidBody* rb) {
  return rb ? static_cast<BodyRec*>(PhysicsAccess::Record(*rb)) : nullptr;
}

void PhysicsWorld::Impl::Clear() {
  WorldChanged();
  // Constraints leave first, as they refer to the bodies they join. The components are unstamped
  // while the records still lead to them, and only then do the records go. Bodies are cleared
  // before colliders because their compounds point at shapes that the collider records own.
  for (auto& j : joints)
    if (j->c) world.removeConstraint(j->c.get());
  for (auto& b : bodies)
    if (b->inWorld) world.removeRigidBody(b->body.get());
  for (auto& j : joints) Stamp(*j->j, nullptr);
  for (auto& w : wheels) {
    Stamp(*w->w, nullptr);
    PhysicsAccess::Attached(*w->w) = nullptr;
  }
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

// Destroys the record, so callers must have dropped the other pointers to it, and theirs dangles
// afterwards. The library's world has to let go of the body before erasing frees it.
void PhysicsWorld::Impl::RemoveHolder(BodyRec* rec) {
  if (rec->inWorld) world.removeRigidBody(rec->body.get());
  rec->inWorld = false;
  std::erase_if(bodies, [&](const auto& b) { return b.get() == rec; });
}

void PhysicsWorld::Impl::RemoveCollider(ColliderRec* rec) {
  // Touches end first, while the record and the component's stamp still stand.
  EndTouches(rec);
  BodyRec* holder = rec->holder;
  Stamp(*rec->c, nullptr);
  PhysicsAccess::Attached(*rec->c) = nullptr;
  // A loose collider or a trigger has a holder made just for it, which goes with it. A null holder
  // means RemoveBody is taking the whole body apart, so neither branch runs.
  if (holder && holder->own == rec) {
    RemoveHolder(holder);
  } else if (holder) {
    // Build copies the children into the built list, so the collider has to leave the children
    // before the rebuild or its shape would come straight back.
    std::erase(holder->children, rec);
    if (std::find(holder->built.begin(), holder->built.end(), rec) != holder->built.end()) {
      std::erase(holder->built, rec);
      Build(*holder);  // the compound must not keep a shape that is about to go
    }
  }
  std::erase_if(colliders, [&](const auto& c) { return c.get() == rec; });
}

void PhysicsWorld::Impl::RemoveJoint(JointRec* rec) {
  // The constraint goes while the joint's record, and the bodies it refers to, still exist.
  DropConstraint(*rec);
  Stamp(*rec->j, nullptr);
  std::erase_if(joints, [&](const auto& j) { return j.get() == rec; });
}

void PhysicsWorld::Impl::RemoveWheel(WheelRec* rec) {
  Stamp(*rec->w, nullptr);
  PhysicsAccess::Attached(*rec->w) = nullptr;
  std::erase_if(wheels, [&](const auto& w) { return w.get() == rec; });
}

// Takes a body apart from the outside in: joints, wheels, colliders, and the body last, since the
// others point at its record. Each group is first gathered in a list of its own, because the
// remove calls erase from the very vectors being searched.
void PhysicsWorld::Impl::RemoveBody(BodyRec* rec) {
  std::vector<JointRec*> gone;
  for (auto& j : joints) {
    if (j->body == rec) {
      gone.push_back(j.get());
    } else if (j->connected == rec) {
      // A joint on another body that was connected to this one survives, but its constraint refers
      // to the body that is going.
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
  // Wheels of other bodies may be standing on this one, and would otherwise keep a dangling
  // ground.
  for (auto& w : wheels)
    if (w->ground == rec) w->ground = nullptr, w->groundCollider = nullptr;
  std::vector<ColliderRec*> parts;
  // Two tests are needed: solid parts have this record as their holder, while a trigger under the
  // body has a holder of its own and is tied to it only by the attached RigidBody.
  for (auto& c : colliders)
    if (c->holder == rec || (rec->rb && c->attached == rec->rb)) parts.push_back(c.get());
  rec->built.clear();  // no rebuild of a body that is going
  rec->children.clear();
  for (ColliderRec* c : parts) {
    // With the holder cleared, RemoveCollider neither searches nor rebuilds the dying body. A
    // trigger keeps its own holder, so that is removed along with it.
    if (c->holder == rec) c->holder = nullptr;
    RemoveCollider(c);
  }
  if (rec->rb) Stamp(*rec->rb, nullptr);
  RemoveHolder(rec);
}

// ---- the scene walk -------------------------------------------------------------------------

BodyRec* PhysicsWorld::Impl::EnsureBody(RigidBody& rb) {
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
  // The first visit of a walk empties the list and EnsureCollider fills it again in walk order.
  // Sync then compares it with the built list to see whether parts came, went or changed places.
  if (rec->seen != epoch) rec->children.clear();
  rec->seen = epoch;
  return rec;
}

void PhysicsWorld::Impl::EnsureCollider(Collider& c, BodyRec* body) {
  auto* rec = static_cast<ColliderRec*>(PhysicsAccess::Record(c));
  RigidBody* attached = body ? body->rb : nullptr;
  // The kind of holder is chosen when the record is made, so a collider that changed body or
  // became a trigger (or stopped being one) gets a new record. Its old touches end on the way.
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
    // A trigger gets a holder even under a body, because the flag that turns off contact response
    // covers a whole library object: inside the body's compound it would switch off the solid
    // parts as well. A solid collider with no body above it becomes a static object.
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
  // Holds only for a solid part of a body. Triggers and loose colliders have another holder and
  // are already its single child.
  if (rec->holder == body && body) body->children.push_back(rec);
  if (rec->holder && rec->holder->own == rec) rec->holder->seen = epoch;
}

void PhysicsWorld::Impl::EnsureWheel(WheelCollider& w, BodyRec* body) {
  auto* rec = static_cast<WheelRec*>(PhysicsAccess::Record(w));
  if (!rec) {
    auto owned = std::make_unique<WheelRec>();
    rec = owned.get();
    rec->w = &w;
    wheels.push_back(std::move(owned));
    Stamp(w, rec);
  }
  // Body must not be null here, which Walk sees to. A wheel moved to another body keeps its record
  // and only changes these pointers.
  rec->body = body;
  PhysicsAccess::Attached(w) = body->rb;
  rec->seen = epoch;
}

void PhysicsWorld::Impl::EnsureJoint(ConfigurableJoint& j, BodyRec* body) {
  auto* rec = static_cast<JointRec*>(PhysicsAccess::Record(j));
  if (!rec) {
    auto owned = std::make_unique<JointRec>();
    rec = owned.get();
    rec->j = &j;
    joints.push_back(std::move(owned));
    Stamp(j, rec);
  }
  // A constraint is bound to its bodies when made, so one made for the former body is of no use to
  // the new one.
  if (rec->body != body) DropConstraint(*rec);
  rec->body = body;
  rec->seen = epoch;
}

const std::vector<PhysicsComponent*>& PhysicsWorld::Impl::ComponentsOf(const SceneObject& o) {
  // Keeps the physics components found so far, to avoid casting every behaviour on each walk. Only
  // those added since the last look are examined: with 3 looked at and 5 present, just the last
  // two are cast. A shorter list or a different first behaviour starts the search again.
  ObjectComponents& c = objectComponents[&o];
  const Behaviour* first = o.behaviours().empty() ? nullptr : o.behaviours().front().get();
  if (c.looked > o.behaviours().size() || (c.looked > 0 && c.first != first)) c = ObjectComponents{};
  c.first = first;
  for (; c.looked < o.behaviours().size(); ++c.looked)
    if (auto* pc = dynamic_cast<PhysicsComponent*>(o.behaviours()[c.looked].get()))
      c.components.push_back(pc);
  return c.components;
}

// Visits an object and all below it, with body as the nearest body at or above it. Whatever is
// reached gets the current epoch as its seen mark.
void PhysicsWorld::Impl::Walk(SceneObject& o, BodyRec* body) {
  // An inactive object hides its whole subtree. The records below keep their old epoch, and
  // WalkScene then removes them.
  if (!o.activeSelf() || o.destroyed()) return;
  BodyRec* own = nullptr;
  const std::vector<PhysicsComponent*>& components = ComponentsOf(o);
  // The body is looked for first, because colliders listed before it on the same object belong to
  // it too. Only the first body of an object counts.
  for (PhysicsComponent* pc : components)
    if (pc->kind() == PhysicsComponent::Kind::Body) {
      own = EnsureBody(static_cast<RigidBody&>(*pc));
      body = own;
      break;
    }
  for (PhysicsComponent* pc : components) {
    // A disabled component is not marked as seen, so it loses its record at the end of the walk.
    if (!pc->enabled()) continue;
    switch (pc->kind()) {
      case PhysicsComponent::Kind::Collider:
        EnsureCollider(static_cast<Collider&>(*pc), body);
        break;
      case PhysicsComponent::Kind::Wheel:
        // A wheel needs a body on its object or on some ancestor, whereas a joint needs one on the
        // very same object.
        if (body) EnsureWheel(static_cast<WheelCollider&>(*pc), body);
        break;
      case PhysicsComponent::Kind::Joint:
        if (own) EnsureJoint(static_cast<ConfigurableJoint&>(*pc), own);
        break;
      case PhysicsComponent::Kind::Body:
        break;
    }
  }
  // An index is used because a contact's exit, called from EnsureCollider, may add children, which
  // would leave an iterator dangling.
  for (std::size_t i = 0; i < o.children().size(); ++i) Walk(*o.children()[i], body);
}

void PhysicsWorld::Impl::Sync() {
  WorldChanged();
  // Flipping the trigger flag is noticed here, without SceneChanged, as it calls for a new record
  // and only the walk makes one.
  for (const auto& c : colliders)
    if (c->trigger != c->c->isTrigger) walkNeeded = true;
  if (walkNeeded) {
    WalkScene();
  } else {
    // What the walk copies on every visit.
    for (const auto& c : colliders) {
      c->friction = c->c->friction;
      c->bounciness = c->c->bounciness;
    }
  }
  // A body is rebuilt when something baked into its library object differs from the last build.
  // Mass matters only for dynamic bodies, the others being built with mass 0.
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

void PhysicsWorld::Impl::WalkScene() {
  // Cleared first: a contact's exit called during the walk may change the scene again.
  walkNeeded = false;
  // Raising the epoch makes every record stale at once. Those the walk reaches are stamped afresh,
  // and what still has an old number afterwards belongs to something gone, disabled or inactive.
  ++epoch;
  for (std::size_t i = 0; i < engine.roots().size(); ++i) Walk(*engine.roots()[i], nullptr);
  // Bodies go first, since RemoveBody takes their joints, wheels and colliders along. Each later
  // list is gathered only after the removal before it, so it cannot hold a record that is already
  // freed.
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
}

// ---- building simulation objects ------------------------------------------------------------

btTransform PhysicsWorld::Impl::ObjectFrame(const BodyRec& rec) const {
  // The library puts a body's origin at its centre of mass, so that offset is turned by the
  // object's rotation and added. An unrotated object at height 1 with its centre of mass at -0.5
  // gives a frame at height 0.5.
  const Transform& t = rec.object->transform();
  const Quat r = t.rotation();
  const Vec3 com = rec.rb ? rec.rb->centerOfMass : Vec3(0);
  return ToBt(t.position() + r * com, r);
}

// Makes the library object for a record, or refits the existing one. The body leaves the world
// first and is added again at the end, because its collision group and mask are given on adding.
// On a rebuild the same btRigidBody is kept and only its shape, mass and flags are replaced.
void PhysicsWorld::Impl::Build(BodyRec& rec) {
  rec.needsBuild = false;
  if (rec.inWorld) world.removeRigidBody(rec.body.get());
  rec.inWorld = false;
  const bool dynamic = rec.kind == BodyRec::Kind::Dynamic;
  rec.com = rec.rb ? rec.rb->centerOfMass : Vec3(0);
  rec.built = rec.children;

  auto compound = std::make_unique<btCompoundShape>(false, int(rec.built.size()));
  // The holder of a single collider shares that collider's object frame, so the scaled centre is
  // the whole offset.
  if (rec.own) {
    const Collider& c = *rec.own->c;
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c.center * LossyScale(c.object()))),
                            rec.own->shape.get());
  } else {
    const Transform& bt = rec.object->transform();
    const Quat inv = glm::inverse(bt.rotation());
    const Vec3 origin = bt.position();
    for (ColliderRec* c : rec.built) {
      const Transform& ct = c->c->object().transform();
      // World position to body frame, then measured from the centre of mass. A collider centre at
      // (2, 1, 0) under an unrotated body at (1, 0, 0) with its centre of mass at (0, 0.5, 0)
      // lands at (1, 0.5, 0).
      const Vec3 p = inv * (ct.TransformPoint(c->c->center) - origin) - rec.com;
      compound->addChildShape(ToBt(p, glm::normalize(inv * ct.rotation())), c->shape.get());
    }
  }
  // A body without parts still needs some shape to be simulated; its group and mask are zeroed
  // further down so that it meets nothing.
  btCollisionShape* shape = rec.built.empty() && !rec.own ? static_cast<btCollisionShape*>(&placeholder)
                                                          : static_cast<btCollisionShape*>(compound.get());
  // Mass 0 is how the library marks an object that forces cannot move, so a dynamic body is kept
  // just above it.
  const float mass = dynamic ? std::max(1e-4f, rec.rb->mass) : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (dynamic) {
    // The placeholder is tiny, and inertia worked out from its size would let the slightest torque
    // spin the body wildly.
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
    // The library takes a kinematic object's velocity from the gap between these two poses, so
    // they must start out equal.
    rec.body->setInterpolationWorldTransform(rec.body->getWorldTransform());
    if (rec.rb) {
      rec.body->setLinearVelocity(ToBt(rec.rb->velocity));
      rec.body->setAngularVelocity(ToBt(rec.rb->angularVelocity));
    }
  } else {
    rec.body->setCollisionShape(shape);
    rec.body->setMassProps(mass, inertia);
  }
  // The old compound is destroyed by this assignment, so the body must already have been given its
  // new shape.
  rec.compound = std::move(compound);
  // Setting the mass changes only the inertia in the body's own frame; the world tensor has to be
  // worked out again from it.
  rec.body->updateInertiaTensor();

  // Without the custom material flag CombineSurfaces is not called for this object. The kind flags
  // are cleared first, as a rebuild may have changed the kind.
  int flags = rec.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
             btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // Two objects meet only if each one's mask takes in the other's group. Static and kinematic ones
  // therefore pass through each other, triggers do not meet triggers, and dynamic ones meet every
  // group.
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
      // The library follows a kinematic object's pose only while it is awake, so it must not fall
      // asleep.
      rec.body->forceActivationState(DISABLE_DEACTIVATION);
      break;
    case BodyRec::Kind::Static:
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      break;
    case BodyRec::Kind::Trigger:
      // Kinematic, so that its transform can carry it about, and without contact response, so that
      // overlaps are found but nothing is pushed.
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
    // Adding a body can hand it the world's gravity, so the component's fields are applied
    // afterwards, all of them and not just the changed ones.
    ApplyBodyFields(rec, true);
    rec.mass = rec.rb->mass;
    rec.kinematic = rec.kind == BodyRec::Kind::Kinematic;
  }
  const Transform& t = rec.object->transform();
  rec.lastPos = t.position();
  rec.lastRot = t.rotation();
}

void PhysicsWorld::Impl::ApplyBodyFields(BodyRec& rec, bool force) {
  RigidBody& rb = *rec.rb;
  btRigidBody& body = *rec.body;
  // Drag 0 gives damping 0, and drag 1 gives 1 - 0.368 = 0.632, which leaves about 37% of the
  // speed after a second. Negative drag counts as 0.
  if (force || rb.drag != rec.drag || rb.angularDrag != rec.angDrag) {
    // Drag is a rate per second; the library loses (1 − damping) per second of motion.
    body.setDamping(1.0f - std::exp(-std::max(0.0f, rb.drag)),
                    1.0f - std::exp(-std::max(0.0f, rb.angularDrag)));
    rec.drag = rb.drag;
    rec.angDrag = rb.angularDrag;
  }
  if (force || rb.freezeRotation != rec.freeze) {
    body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
    // A zero factor stops new spin from being added but leaves the present one, so that is cleared
    // by hand.
    if (rb.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
    rec.freeze = rb.freezeRotation;
  }
  // The flag keeps the world from handing its gravity to this body, and the body's own value is
  // what pulls it during a step, so both must change together.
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
  // Other kinds take no velocity from their component: a kinematic body's comes from its poses.
  if (rec.kind != BodyRec::Kind::Dynamic) return;
  // Step stores the same value in the component and the record, so a difference means the game has
  // set a new velocity. Writing it every time would keep resting bodies awake.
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

// ---- ray casts ------------------------------------------------------------------------------

bool PhysicsWorld::Impl::CastRay(RayCallback& cb) {
  world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
  return cb.hasHit();
}

// Finds which collider record a hit belongs to, from the library object and the index of its part.
// The index counts in the order of the last build.
ColliderRec* PhysicsWorld::Impl::ChildCollider(const btCollisionObject* o, int child) const {
  const auto* rec = static_cast<const BodyRec*>(o->getUserPointer());
  if (!rec) return nullptr;
  if (rec->own) return rec->own;
  // An index that names no part, such as -1, is taken as the first one.
  if (child < 0 || child >= int(rec->built.size())) child = 0;
  if (rec->built.empty() || !rec->compound) return nullptr;
  return static_cast<ColliderRec*>(rec->compound->getChildShape(child)->getUserPointer());
}

// ---- the step -------------------------------------------------------------------------------

void PhysicsWorld::Impl::PushPoses() {
  for (auto& bp : bodies) {
    BodyRec& b = *bp;
    if (!b.inWorld) continue;
    const Transform& t = b.object->transform();
    // Tested before the poses are fetched, so a transform with the same stamp as last time costs
    // almost nothing.
    const std::uint64_t making = t.worldMaking();
    if (making == b.poseMaking) continue;
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    // Exact comparison works because Step stores the pose it wrote itself, so a body's own motion
    // is not mistaken for a move by the game.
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
        // Bounds are not refreshed for all objects on each step, so a moved fixed collider needs
        // its own updated here, or contacts and rays would still look for it in the old place.
        if (moved) {
          b.body->setWorldTransform(ObjectFrame(b));
          b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
          world.updateSingleAabb(b.body.get());
        }
        break;
    }
    b.lastPos = pos;
    b.lastRot = rot;
    // A pose that is not a number never equals itself and counts as moved every step.
    b.poseMaking = glm::any(glm::isnan(pos)) || glm::any(glm::isnan(rot)) ? 0 : making;
  }
}

void PhysicsWorld::Impl::ApplyForces(BodyRec& b) {
  if (!b.rb) return;  // a holder of loose colliders: nothing to push
  RigidBody& rb = *b.rb;
  btRigidBody& body = *b.body;
  // The same floor as in Build, so that the mass multiplied in for Acceleration and VelocityChange
  // cancels against the one the library divides by.
  const float mass = std::max(1e-4f, rb.mass);
  bool any = false;
  for (const auto& f : PhysicsAccess::Forces(rb)) {
    // The library wants the lever arm from the centre of mass. Without a point it is zero, and the
    // push causes no turning.
    const btVector3 rel = f.atPoint ? ToBt(f.point) - body.getCenterOfMassPosition() : btVector3(0, 0, 0);
    btVector3 v = ToBt(f.force);
    // Force and Acceleration act over the length of the step, the other two at once. On 2 kg with
    // a step of 0.02 s, Force 10 adds 10 / 2 * 0.02 = 0.1 to the speed, while Impulse 10 adds 5.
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
  // Each request counts for one step, so a lasting push has to be asked for again before the next.
  PhysicsAccess::Forces(rb).clear();
  Vec3& torque = PhysicsAccess::Torque(rb);
  Vec3& torqueImpulse = PhysicsAccess::TorqueImpulse(rb);
  if (torque != Vec3(0)) body.applyTorque(ToBt(torque)), any = true;
  if (torqueImpulse != Vec3(0)) body.applyTorqueImpulse(ToBt(torqueImpulse)), any = true;
  torque = Vec3(0);
  torqueImpulse = Vec3(0);
  // A sleeping body would not answer to the forces just given, so any push wakes it.
  if (any || PhysicsAccess::WakeRequested(rb)) body.activate(true);
  PhysicsAccess::WakeRequested(rb) = false;
}

// Runs one step in a fixed order: records are matched to the scene, poses and fields go in, joints
// and wheels act, the library steps, and the results go back to the components. All wheels are
// cast before the first one is driven.
void PhysicsWorld::Impl::Step(float dt) {
  Sync();
  PushPoses();
  for (auto& b : bodies) {
    if (!b->inWorld) continue;
    b->groundedWheels = 0;
    if (b->rb) ApplyBodyFields(*b, false);
    if (b->kind == BodyRec::Kind::Dynamic) ApplyForces(*b);
    // State before the solver runs. Impulses just applied are already in these velocities, but
    // plain forces are not, as they act only during the step.
    b->preVel = FromBt(b->body->getLinearVelocity());
    b->preAngVel = FromBt(b->body->getAngularVelocity());
    b->preCentre = FromBt(b->body->getCenterOfMassPosition());
  }
  for (auto& j : joints) UpdateJoint(*j);
  for (auto& w : wheels) CastWheel(*w);
  for (auto& w : wheels) DriveWheel(*w, dt);
  // With zero substeps the library advances once by exactly dt, carrying no remainder over and
  // interpolating nothing.
  world.stepSimulation(dt, 0, dt);
  ++steps;
  WorldChanged();
  for (auto& bp : bodies) {
    BodyRec& b = *bp;
    if (!b.rb || !b.inWorld) continue;
    const btTransform& wt = b.body->getWorldTransform();
    if (b.kind == BodyRec::Kind::Dynamic) {
      const Quat rot = glm::normalize(FromBt(wt.getRotation()));
      Transform& t = b.object->transform();
      t.SetRotation(rot);
      // Undoes ObjectFrame: the library's origin is the centre of mass, so the turned offset is
      // taken off. An origin at height 0.5 with the centre at -0.5 puts the object back at height
      // 1.
      t.SetPosition(FromBt(wt.getOrigin()) - rot * b.com);
      // Read back from the transform and not from the values just set, since passing through a
      // parent may round them, and PushPoses would then see a move.
      b.lastPos = t.position();
      b.lastRot = t.rotation();
    }
    b.rb->velocity = b.vel = FromBt(b.body->getLinearVelocity());
    b.rb->angularVelocity = b.angVel = FromBt(b.body->getAngularVelocity());
    PhysicsAccess::Sleeping(*b.rb) = !b.body->isActive();
  }
  for (auto& w : wheels) PoseWheel(*w, dt);
  // Comes last, when poses and velocities are final and no loop over the records is running that a
  // change from game code could upset.
  Events();
}

// ---- the world ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine, *this)) {}

PhysicsWorld::~PhysicsWorld() {
  // Taken off the engine's list first, so that Find cannot return a world whose state is being
  // destroyed.
  impl_->engine.RemoveSystem(this);
}

// Searches the engine's systems in order and gives the first physics world, or null if there is
// none.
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
  // The library passes new gravity only to bodies that are awake. Setting it on each one here lets
  // a sleeping body fall the right way once something wakes it.
  for (auto& b : impl_->bodies)
    if (b->rb && b->rb->useGravity && b->body) b->body->setGravity(ToBt(g));
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           bool includeTriggers, std::uint32_t layerMask, const RigidBody* ignoring) {
  hit = RaycastHit{};
  // Written as a negated test so that a distance that is not a number is refused as well.
  if (glm::length(direction) < 1e-6f || !(maxDistance > 0)) return false;
  // Layers are the scene's, which may change between steps: only rays that take every layer
  // are kept. The same question is the same bits.
  const bool keep = layerMask == kAllLayers;
  // Comparing bits makes 0 and -0 different questions, which at worst costs one more cast.
  const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  const auto same = [&](Vec3 a, Vec3 b) {
    return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
  };
  if (keep)
    for (const Impl::KeptRay& k : impl_->keptRays)
      if (same(k.origin, origin) && same(k.direction, direction) &&
          bits(k.maxDistance) == bits(maxDistance) && k.includeTriggers == includeTriggers &&
          k.ignoring == ignoring) {
        hit = k.hit;
        return k.found;
      }
  // Misses are kept as well as hits. Once the list is full, further rays are simply cast each
  // time.
  const bool found = CastFresh(origin, direction, maxDistance, hit, includeTriggers, layerMask, ignoring);
  if (keep && impl_->keptRays.size() < Impl::kKeptRays)
    impl_->keptRays.push_back({origin, direction, maxDistance, includeTriggers, ignoring, found, hit});
  return found;
}

bool PhysicsWorld::CastFresh(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                             bool includeTriggers, std::uint32_t layerMask, const RigidBody* ignoring) {
  const Vec3 dir = glm::normalize(direction);
  // The cap makes an endless maxDistance usable, as the ray needs a finite end point.
  const float length = std::min(maxDistance, 1e6f);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  // A body that has no record, or is not in the library's world, cannot be hit, so there is
  // nothing to skip.
  const BodyRec* skip = ignoring ? static_cast<const BodyRec*>(PhysicsAccess::Record(*ignoring)) : nullptr;
  RayCallback cb(from, to, skip && skip->inWorld ? skip->body.get() : nullptr, includeTriggers);
  if (layerMask != kAllLayers)
    cb.accept = [this, layerMask](const btCollisionObject* o, int part) {
      const ColliderRec* c = impl_->ChildCollider(o, part);
      if (!c || !c->c) return false;
      // The shift binds tighter than the and: layer 3 with mask 8 gives 8 >> 3 = 1, so the
      // collider is accepted.
      return (layerMask >> static_cast<std::uint32_t>(c->c->object().layer()) & 1u) != 0;
    };
  if (!impl_->CastRay(cb)) return false;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  // The library reports how far along the ray the hit lies, from 0 to 1: a fraction of 0.25 on a
  // 40 m ray is 10 m.
  hit.distance = float(cb.m_closestHitFraction) * length;
  if (ColliderRec* c = impl_->ChildCollider(cb.m_collisionObject, cb.child)) {
    hit.collider = c->c;
    hit.rigidbody = c->attached;
  }
  return true;
}

// An FNV-1a hash over the raw bytes of body poses, velocities and wheel spins, so two runs match
// only if they agree to the last bit. Records are taken in list order, so the same state built up
// in another order gives a different value.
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

std::vector<PhysicsWorld::DebugLine> PhysicsWorld::DebugLines() const {
  std::vector<DebugLine> lines;
  LineCollector drawer;
  drawer.out = &lines;
  impl_->world.setDebugDrawer(&drawer);
  impl_->world.debugDrawWorld();
  // The drawer lives on this stack frame, so the world must forget it before the method returns.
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

void PhysicsWorld::SceneChanged() {
  // Only a mark: the walk waits for the next Sync, so many changes in between cost a single walk.
  impl_->walkNeeded = true;
}

void PhysicsWorld::ObjectRemoved(SceneObject& object) {
  Impl& m = *impl_;
  m.WorldChanged();
  m.walkNeeded = true;
  // The cache is keyed by address, and an object made later at the same place must not find
  // pointers to dead components.
  m.objectComponents.erase(&object);
  for (const auto& b : object.behaviours()) {
    auto* pc = dynamic_cast<PhysicsComponent*>(b.get());
    if (!pc || pc->world() != this) continue;
    // Read afresh for each component, as removing the body may already have taken this object's
    // colliders, wheels and joints with it.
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
  // Clear writes to every component that has a record, so the components must still be alive at
  // this point.
  impl_->Clear();
  impl_->walkNeeded = true;
}

}  // namespace haul
