// Wheels are not bodies of their own: each step casts a ray down every wheel's suspension,
// then works out the spring, the wheel's spin and the tyre's grip by hand and pushes the body
// (and a body it stands on) with the result.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "haul/physics/WheelCollider.h"
#include "haul/physics/WheelFrictionCurve.h"
#include "haul/physics/WheelHit.h"

#include "physics/BulletMath.h"
#include "physics/PhysicsAccess.h"
#include "physics/PhysicsWorldImpl.h"

namespace haul {

namespace {

float EffectiveMass(const btRigidBody& body, const btVector3& rel, const btVector3& dir) {
  const btVector3 rxd = rel.cross(dir);
  const float inv = float(body.getInvMass() + rxd.dot(body.getInvInertiaTensorWorld() * rxd));
  return inv > 0 ? 1.0f / inv : 0.0f;
}

}  // namespace

void PhysicsWorld::Impl::CastWheel(WheelRec& wr) {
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

void PhysicsWorld::Impl::DriveWheel(WheelRec& wr, float dt) {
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

void PhysicsWorld::Impl::PoseWheel(WheelRec& wr, float dt) {
  WheelCollider& w = *wr.w;
  const Transform& t = w.transform();
  const Quat rot = t.rotation();
  const Vec3 up = rot * Vec3(0, 1, 0);
  const float travel = std::max(0.0f, w.suspensionDistance);
  float& angle = PhysicsAccess::SpinAngle(w);
  angle = std::fmod(angle + PhysicsAccess::Spin(w) * dt, 6.2831853f);
  PhysicsAccess::PosePosition(w) = t.TransformPoint(w.center) - up * (travel - PhysicsAccess::Compression(w));
  PhysicsAccess::PoseRotation(w) =
      rot * glm::angleAxis(glm::radians(w.steerAngle), Vec3(0, 1, 0)) * glm::angleAxis(angle, Vec3(1, 0, 0));
}

}  // namespace haul
