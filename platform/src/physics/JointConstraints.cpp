// A joint is one of the library's six-axis constraints between its body and the connected
// body, or the world. Its settings are handed over only when they change: a locked axis holds
// the pose it has at that moment.
#include <algorithm>
#include <cmath>

#include "haul/physics/ConfigurableJoint.h"

#include "physics/BulletMath.h"
#include "physics/PhysicsWorldImpl.h"

namespace haul {

namespace {

bool SameMotionSettings(const JointRec& r, const JointMotion m[6], const float l[6]) {
  if (!r.applied) return false;
  for (int i = 0; i < 6; ++i)
    if (r.motion[i] != m[i] || r.limits[i] != l[i]) return false;
  return true;
}

}  // namespace

void PhysicsWorld::Impl::DropConstraint(JointRec& j) {
  if (!j.c) return;
  world.removeConstraint(j.c.get());
  j.c.reset();
  j.applied = false;
}

void PhysicsWorld::Impl::UpdateJoint(JointRec& j) {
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
      j.c = std::make_unique<btGeneric6DofSpring2Constraint>(*j.body->body, *connected->body, frameA, frameB);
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

}  // namespace haul
